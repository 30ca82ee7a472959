// SPDX-License-Identifier: GPL-3.0-or-later
// Messages: a bad address, parameters the page ignores, mesh files that
// could not be loaded, a core that cannot start. Each is a list of lines,
// written again in another language; they are set as text, never as HTML.

import { fill, qsTranslate } from './texts.js';
import { byId } from './elements.js';
import { core } from './state.js';

function showMessage(lines) {
    const text = byId('UzenetSzoveg');
    text.replaceChildren(
        ...lines.map((line) => {
            const paragraph = document.createElement('p');
            paragraph.textContent = line;
            return paragraph;
        }),
    );
    byId('Uzenet').hidden = lines.length === 0;
}

let messages = []; // functions giving each message's lines in the current language

function addMessage(lines) {
    messages.push(lines);
    showMessage(messages.flatMap((message) => message()));
}

// The objects a parameter belongs to, in words.
function objectsText(objects) {
    const names = {
        string: () => qsTranslate("TWebPage", "a húr"),
        circle: () => qsTranslate("TWebPage", "a körmembrán"),
        square: () => qsTranslate("TWebPage", "a négyzet alakú membrán"),
    };
    return objects.map((object) => names[object]()).join(qsTranslate("TWebPage", " és "));
}

// A range's end as the command line writes it: six significant digits at
// most ("0.02", not the single's 0.0199999995...).
function rangeNumber(value) {
    return String(Number(value.toPrecision(6)));
}

// What a parameter takes, from the core's facts about it.
function parameterRule(fault) {
    switch (fault.problem) {
    case 'not-for-object':
        return fill(qsTranslate("TWebPage", "Ez %1 paramétere."), objectsText(fault.objects));
    case 'display-not-offered':
        return qsTranslate("TWebPage",
            "A húr mindig drótvázként látszik; a kitöltött megjelenítés a membránoké.");
    case 'not-in-modes':
        if (fault.form === 'mix') {
            return qsTranslate("TWebPage",
                "A keverék pontos módusokból áll: hagyja el a modes=classic paramétert.");
        }
        if (fault.name !== 'diameters') {
            return qsTranslate("TWebPage",
                "A pontos módusokat indítja el: hagyja el a modes=classic paramétert.");
        }
        return qsTranslate("TWebPage", "Csak a pontos módusokban érvényes: modes=exact kell hozzá.");
    case 'conflict':
        return fill(qsTranslate("TWebPage",
            "A(z) %1 paraméterrel együtt nem adható meg: válasszon egyet."), `${fault.other}=`);
    default:
        break;
    }
    switch (fault.form) {
    case 'choice':
    case 'speed':
        return fill(qsTranslate("TWebPage", "Lehetséges értékek: %1."), fault.choices.join(', '));
    case 'whole-number':
        return fill(qsTranslate("TWebPage", "%1 és %2 közötti egész számot vár."),
            rangeNumber(fault.min), rangeNumber(fault.max));
    case 'number':
        return fill(qsTranslate("TWebPage", "%1 és %2 közötti számot vár, például %3."),
            rangeNumber(fault.min), rangeNumber(fault.max), fault.example);
    case 'turn':
        return fill(qsTranslate("TWebPage",
            "YAW,PITCH alakú értéket vár fokokban, tizedesponttal: YAW %1 és %2, PITCH %3 és %4 között, például %5."),
        rangeNumber(fault.min), rangeNumber(fault.max), rangeNumber(fault.secondMin),
        rangeNumber(fault.secondMax), fault.example);
    case 'point':
        if (fault.objects.length === 1 && fault.objects[0] === 'string') {
            return fill(qsTranslate("TWebPage",
                "A húr egy pontját várja a hossza hányadában, 0 és 1 között (a végein nem), például %1."),
            fault.example);
        }
        return fill(qsTranslate("TWebPage",
            "A test egy belső pontját várja: a húrnál X-et (a hossza hányadában), a körmembránnál X,Y-t (a sugár hányadában, a peremen belül), a négyzet alakú membránnál X,Y-t (a hosszabb és a rövidebb oldal hányadában), tizedesponttal, soha nem a végén, a peremén vagy az élén, például %1."),
        fault.example);
    case 'mix':
        return fill(qsTranslate("TWebPage",
            "Pontosvesszővel elválasztott INDEX[:AMPLITÚDÓ][@FÁZIS] tagokat vár: az INDEX az objektum egy módusa (a húrnál N, a körmembránnál m,N vagy m,N,s, a négyzet alakú membránnál N,M), az AMPLITÚDÓ -1 és 1 közötti, a FÁZIS fokokban, minden módus egyszer, például %1."),
        fault.example);
    default:
        return '';
    }
}

function addressFaultLines(fault) {
    return () => [
        fill(qsTranslate("TWebPage", "Hibás paraméter a címben: „%1”."),
            `${fault.name}=${fault.value}`),
        parameterRule(fault),
        qsTranslate("TWebPage", "A kezdő jelenet látható."),
    ].filter((line) => line !== '');
}

function ignoredLines(names) {
    return () => [
        fill(qsTranslate("TWebPage", "A cím ismeretlen paramétereit a Kvelmar figyelmen kívül hagyja: %1."),
            names.join(', ')),
    ];
}

// A mesh file that could not be loaded, in the window's words (its error
// box says the same).
function meshFaultLines(fault) {
    return () => {
        const texts = {
            'not-found': () => qsTranslate("TMeshReader", "File not found"),
            'unreadable': () => fill(qsTranslate("TMeshReader", "A fájl nem olvasható: %1"),
                fault.systemError),
            'invalid-number': () => qsTranslate("TMeshReader", "Invalid numeric input"),
            'not-mesh': () => qsTranslate("TMeshReader",
                "A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)"),
            'too-many-vertices': () => fill(qsTranslate("TMeshReader",
                "Túl sok csúcspont a hálófájlban: %1 (legfeljebb %2)"), fault.value, fault.limit),
            'too-many-polygons': () => fill(qsTranslate("TMeshReader",
                "Túl sok sokszög a hálófájlban (legfeljebb %1)"), fault.limit),
            'bad-vertex-index': () => fill(qsTranslate("TMeshReader",
                "Érvénytelen csúcspontindex a hálófájlban: %1 (csak 0 és %2 között lehet)"),
            fault.value, fault.limit),
            'no-vertices': () => fill(qsTranslate("TMeshReader",
                "Érvénytelen csúcspontindex a hálófájlban: %1 (a fájlban nincs csúcspont)"),
            fault.value),
        };
        return [`${texts[fault.code]()}: ${fault.path}`];
    };
}

function reportMeshFaults() {
    for (const fault of core.takeErrors()) {
        addMessage(meshFaultLines(fault));
    }
}

function retranslateMessages() {
    byId('UzenetBezaras').textContent = qsTranslate("TWebPage", "Bezárás");
    showMessage(messages.flatMap((message) => message()));
}

function wireMessages() {
    byId('UzenetBezaras').addEventListener('click', () => {
        messages = [];
        showMessage([]);
    });
}

export {
    addMessage, addressFaultLines, ignoredLines, reportMeshFaults, retranslateMessages,
    wireMessages,
};
