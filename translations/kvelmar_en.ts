<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="hu_HU">
<context>
    <name>TControlPanel</name>
    <message>
        <source>Húr kiválasztása</source>
        <translation>Choose the string</translation>
    </message>
    <message>
        <source>Körmembrán kiválasztása</source>
        <translation>Choose the circular membrane</translation>
    </message>
    <message>
        <source>Négyzet alakú membrán kiválasztása</source>
        <translation>Choose the square membrane</translation>
    </message>
    <message>
        <source>Drótvázas megjelenítés</source>
        <translation>Wireframe display</translation>
    </message>
    <message>
        <source>Kitöltött megjelenítés</source>
        <translation>Filled display</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Teljes Hullámtér</source>
        <translation>Full Wave Field</translation>
    </message>
    <message>
        <source>Méret:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Csomóvonalak száma:</source>
        <translation>Nodal lines:</translation>
    </message>
    <message>
        <source>Visszintesen:</source>
        <translation>Horizontal:</translation>
    </message>
    <message>
        <source>Függőlegesen:</source>
        <translation>Vertical:</translation>
    </message>
    <message>
        <source>Csomókörök száma:</source>
        <translation>Nodal circles:</translation>
    </message>
    <message>
        <source>Csomópontok száma:</source>
        <translation>Number of nodes:</translation>
    </message>
    <message>
        <source>Hullámhossz:</source>
        <translation>Wavelength:</translation>
    </message>
    <message>
        <source>Csomóátmérők száma:</source>
        <translation>Nodal diameters:</translation>
    </message>
    <message>
        <source>f / f₁ = </source>
        <translation>f / f₁ = </translation>
    </message>
    <message>
        <source>Megütés</source>
        <translation>Strike</translation>
    </message>
</context>
<context>
    <name>TFoForm</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>S&amp;zimuláció</source>
        <translation>&amp;Simulation</translation>
    </message>
    <message>
        <source>Sebesség</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>&amp;Nézet</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Objektum</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Megjelenítés</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Nyelv</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Súgó</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Kép mentése…</source>
        <translation>Save Picture…</translation>
    </message>
    <message>
        <source>Animáció mentése…</source>
        <translation>Save Animation…</translation>
    </message>
    <message>
        <source>Kilépés</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Teljes hullámtér</source>
        <translation>Full wave field</translation>
    </message>
    <message>
        <source>Léptetés előre</source>
        <translation>Step forward</translation>
    </message>
    <message>
        <source>Léptetés vissza</source>
        <translation>Step back</translation>
    </message>
    <message>
        <source>Negyed sebesség</source>
        <translation>Quarter speed</translation>
    </message>
    <message>
        <source>Fél sebesség</source>
        <translation>Half speed</translation>
    </message>
    <message>
        <source>Normál sebesség</source>
        <translation>Normal speed</translation>
    </message>
    <message>
        <source>Dupla sebesség</source>
        <translation>Double speed</translation>
    </message>
    <message>
        <source>Húr</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Kör</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Téglalap</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Drótváz</source>
        <translation>Wireframe</translation>
    </message>
    <message>
        <source>Kitöltött</source>
        <translation>Filled</translation>
    </message>
    <message>
        <source>Kitöltött drótváz</source>
        <translation>Filled wireframe</translation>
    </message>
    <message>
        <source>Alapnézet</source>
        <translation>Start view</translation>
    </message>
    <message>
        <source>Tartalom</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Forgatás: húzás vagy nyilak – nagyítás: görgő, + és − – alapnézet: dupla kattintás vagy Ctrl+0</source>
        <translation>Turn: drag or arrows – zoom: wheel, + and − – start view: double-click or Ctrl+0</translation>
    </message>
    <message>
        <source>Teljes képernyő</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Teljes képernyő vége</source>
        <translation>Leave full screen</translation>
    </message>
    <message>
        <source>Szünet</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pontos módusok</source>
        <translation>Exact modes</translation>
    </message>
    <message>
        <source>Módusok keverése…</source>
        <translation>Mix modes…</translation>
    </message>
    <message>
        <source>Megütés</source>
        <translation>Strike</translation>
    </message>
    <message>
        <source>Megütés: kattintás a testre – a húron húzás és elengedés: pengetés – nyilak és Enter – vége: Esc</source>
        <translation>Strike: click the object – on the string drag and let go: pluck – arrows and Enter – leave: Esc</translation>
    </message>
    <message>
        <source>Hang</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Nincs hangeszköz: a hang nem szólhat, a kép ugyanúgy mozog tovább.</source>
        <translation>No sound device: the sound cannot play; the picture goes on as before.</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Kvelmar – Súgó</source>
        <translation>Kvelmar – Help</translation>
    </message>
    <message>
        <source>A súgófájl nem található: </source>
        <translation>The help file was not found: </translation>
    </message>
    <message>
        <source>A súgófájl nem olvasható: </source>
        <translation>The help file cannot be read: </translation>
    </message>
</context>
<context>
    <name>TImageSaver</name>
    <message>
        <source>Nincs jogosultság ide írni.</source>
        <translation>No permission to write here.</translation>
    </message>
    <message>
        <source>A mappa nem létezik.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>Az útvonal egyik tagja nem mappa.</source>
        <translation>A part of the path is not a folder.</translation>
    </message>
    <message>
        <source>Ezen a néven egy mappa áll.</source>
        <translation>A folder has this name.</translation>
    </message>
    <message>
        <source>Betelt a lemez.</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>A lemez csak olvasható.</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>A fájl túl nagy lenne.</source>
        <translation>The file would be too large.</translation>
    </message>
    <message>
        <source>Túl hosszú a fájlnév.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>Elfogyott a memória.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>Írási hiba a lemezen.</source>
        <translation>Write error on the disk.</translation>
    </message>
    <message>
        <source>Az animáció kódolása nem sikerült.</source>
        <translation>The animation could not be encoded.</translation>
    </message>
    <message>
        <source>A kép kódolása nem sikerült.</source>
        <translation>The picture could not be encoded.</translation>
    </message>
    <message>
        <source>A képkockák mérete eltér egymástól.</source>
        <translation>The frames differ in size.</translation>
    </message>
    <message>
        <source>Nincs egyetlen képkocka sem.</source>
        <translation>There is not a single frame.</translation>
    </message>
    <message>
        <source>Írási hiba.</source>
        <translation>Write error.</translation>
    </message>
    <message>
        <source>Az animáció nem menthető: </source>
        <translation>The animation cannot be saved: </translation>
    </message>
    <message>
        <source>A kép nem menthető: </source>
        <translation>The picture cannot be saved: </translation>
    </message>
    <message>
        <source>Ismeretlen képformátum: </source>
        <translation>Unknown picture format: </translation>
    </message>
    <message>
        <source>Ismert formátumok: </source>
        <translation>Known formats: </translation>
    </message>
</context>
<context>
    <name>TMeshReader</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Invalid numeric input</source>
        <translation>Invalid numeric input</translation>
    </message>
    <message>
        <source>A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)</source>
        <translation>The file is not a 3DG1 mesh file (its first line is not “3DG1”)</translation>
    </message>
    <message>
        <source>Túl sok csúcspont a hálófájlban: %1 (legfeljebb %2)</source>
        <translation>Too many vertices in the mesh file: %1 (at most %2)</translation>
    </message>
    <message>
        <source>Érvénytelen csúcspontindex a hálófájlban: %1 (a fájlban nincs csúcspont)</source>
        <translation>Invalid vertex index in the mesh file: %1 (the file has no vertices)</translation>
    </message>
    <message>
        <source>Érvénytelen csúcspontindex a hálófájlban: %1 (csak 0 és %2 között lehet)</source>
        <translation>Invalid vertex index in the mesh file: %1 (it can only be from 0 to %2)</translation>
    </message>
    <message>
        <source>Túl sok sokszög a hálófájlban (legfeljebb %1)</source>
        <translation>Too many polygons in the mesh file (at most %1)</translation>
    </message>
    <message>
        <source>A fájl nem olvasható: %1</source>
        <translation>The file cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>TMixerWindow</name>
    <message>
        <source>Módusok keverése</source>
        <translation>Mix modes</translation>
    </message>
    <message>
        <source>Törlés</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Egyetlen módus</source>
        <translation>Single mode</translation>
    </message>
    <message>
        <source>Csillapítás:</source>
        <translation>Damping:</translation>
    </message>
    <message>
        <source>Hangmagasság:</source>
        <translation>Pitch:</translation>
    </message>
</context>
<context>
    <name>TModeGrid</name>
    <message>
        <source>%1 nincs a keverékben</source>
        <translation>%1 not in the mix</translation>
    </message>
    <message>
        <source>%1 amplitúdó %2, fázis %3°</source>
        <translation>%1 amplitude %2, phase %3°</translation>
    </message>
</context>
<context>
    <name>TSoundFile</name>
    <message>
        <source>A hang nem menthető: </source>
        <translation>The sound cannot be saved: </translation>
    </message>
    <message>
        <source>A hang kódolása nem sikerült.</source>
        <translation>The sound could not be encoded.</translation>
    </message>
</context>
<context>
    <name>TViewExporter</name>
    <message>
        <source>Kép mentése</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>Animáció mentése</source>
        <translation>Save Animation</translation>
    </message>
    <message>
        <source>PNG-kép (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>GIF-animáció (*.gif)</source>
        <translation>GIF animation (*.gif)</translation>
    </message>
    <message>
        <source>Animáció mentése: %1</source>
        <translation>Saving the animation: %1</translation>
    </message>
    <message>
        <source>Mégse</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%v / %m képkocka</source>
        <translation>%v / %m frames</translation>
    </message>
    <message>
        <source>Hely:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Fájlnév:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Fájltípus:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>Mentés</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>TWebPage</name>
    <message>
        <source>%1 és %2 közötti egész számot vár.</source>
        <translation>It takes a whole number from %1 to %2.</translation>
    </message>
    <message>
        <source>A Kvelmar böngészős változatához JavaScript kell.</source>
        <translation>Kvelmar in the browser needs JavaScript.</translation>
    </message>
    <message>
        <source>A Kvelmar magja nem tölthető be: %1</source>
        <translation>Kvelmar’s core cannot be loaded: %1</translation>
    </message>
    <message>
        <source>A hullám háromdimenziós képe</source>
        <translation>Three-dimensional picture of the wave</translation>
    </message>
    <message>
        <source>A húr mindig drótvázként látszik; a kitöltött megjelenítés a membránoké.</source>
        <translation>The string is always drawn as a wireframe; the filled displays belong to the membranes.</translation>
    </message>
    <message>
        <source>A kezdő jelenet látható.</source>
        <translation>The start scene is shown.</translation>
    </message>
    <message>
        <source>Bezárás</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Hibás paraméter a címben: „%1”.</source>
        <translation>Bad parameter in the address: “%1”.</translation>
    </message>
    <message>
        <source>Lehetséges értékek: %1.</source>
        <translation>Possible values: %1.</translation>
    </message>
    <message>
        <source> és </source>
        <translation> and </translation>
    </message>
    <message>
        <source>%1 és %2 közötti számot vár, például %3.</source>
        <translation>It takes a number from %1 to %2, such as %3.</translation>
    </message>
    <message>
        <source>Ez %1 paramétere.</source>
        <translation>This belongs to %1.</translation>
    </message>
    <message>
        <source>Csak a pontos módusokban érvényes: modes=exact kell hozzá.</source>
        <translation>It applies in the exact modes only: it needs modes=exact.</translation>
    </message>
    <message>
        <source>A keverék pontos módusokból áll: hagyja el a modes=classic paramétert.</source>
        <translation>A mix is made of the exact modes: leave out modes=classic.</translation>
    </message>
    <message>
        <source>Pontosvesszővel elválasztott INDEX[:AMPLITÚDÓ][@FÁZIS] tagokat vár: az INDEX az objektum egy módusa (a húrnál N, a körmembránnál m,N vagy m,N,s, a négyzet alakú membránnál N,M), az AMPLITÚDÓ -1 és 1 közötti, a FÁZIS fokokban, minden módus egyszer, például %1.</source>
        <translation>It takes terms INDEX[:AMPLITUDE][@PHASE] separated by &quot;;&quot;: INDEX a mode of the object (N for the string, m,N or m,N,s for the circle, N,M for the square membrane), AMPLITUDE from -1 to 1, PHASE in degrees, each mode once, such as %1.</translation>
    </message>
    <message>
        <source>üres keverék</source>
        <translation>empty mix</translation>
    </message>
    <message>
        <source>1 módus keveréke; a legerősebb %1</source>
        <translation>Mix of 1 mode; strongest %1</translation>
    </message>
    <message>
        <source>%1 módus keveréke; a legerősebbek %2</source>
        <translation>Mix of %1 modes; strongest %2</translation>
    </message>
    <message>
        <source>YAW,PITCH alakú értéket vár fokokban, tizedesponttal: YAW %1 és %2, PITCH %3 és %4 között, például %5.</source>
        <translation>It takes YAW,PITCH in degrees with a decimal point, YAW from %1 to %2 and PITCH from %3 to %4, such as %5.</translation>
    </message>
    <message>
        <source>a húr</source>
        <translation>the string</translation>
    </message>
    <message>
        <source>a körmembrán</source>
        <translation>the circular membrane</translation>
    </message>
    <message>
        <source>a négyzet alakú membrán</source>
        <translation>the square membrane</translation>
    </message>
    <message>
        <source>A cím ismeretlen paramétereit a Kvelmar figyelmen kívül hagyja: %1.</source>
        <translation>Kvelmar ignores the unknown parameters in the address: %1.</translation>
    </message>
    <message>
        <source>%1 csomókör</source>
        <translation>%1 nodal circles</translation>
    </message>
    <message>
        <source>%1 csomópont</source>
        <translation>%1 nodes</translation>
    </message>
    <message>
        <source>%1 csomóátmérő</source>
        <translation>%1 nodal diameters</translation>
    </message>
    <message>
        <source>1 csomóátmérő</source>
        <translation>1 nodal diameter</translation>
    </message>
    <message>
        <source>1 csomókör</source>
        <translation>1 nodal circle</translation>
    </message>
    <message>
        <source>1 csomópont</source>
        <translation>1 node</translation>
    </message>
    <message>
        <source>Húr</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Körmembrán</source>
        <translation>Circular membrane</translation>
    </message>
    <message>
        <source>Négyzet alakú membrán</source>
        <translation>Square membrane</translation>
    </message>
    <message>
        <source>a teljes hullámteret mutatja</source>
        <translation>showing the full wave field</translation>
    </message>
    <message>
        <source>csomóvonalak: vízszintesen %1, függőlegesen %2</source>
        <translation>nodal lines: %1 horizontal, %2 vertical</translation>
    </message>
    <message>
        <source>dupla sebességgel fut</source>
        <translation>running at double speed</translation>
    </message>
    <message>
        <source>fél sebességgel fut</source>
        <translation>running at half speed</translation>
    </message>
    <message>
        <source>hullámhossz %1 nm</source>
        <translation>wavelength %1 nm</translation>
    </message>
    <message>
        <source>negyed sebességgel fut</source>
        <translation>running at quarter speed</translation>
    </message>
    <message>
        <source>normál sebességgel fut</source>
        <translation>running at normal speed</translation>
    </message>
    <message>
        <source>szünetel</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>áll</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>A böngésző nem engedte a vágólapra írni. A hivatkozás ki van jelölve: másolja ki (Ctrl+C).</source>
        <translation>The browser did not allow writing to the clipboard. The link is selected: copy it (Ctrl+C).</translation>
    </message>
    <message>
        <source>A hivatkozás a vágólapra került.</source>
        <translation>The link is on the clipboard.</translation>
    </message>
    <message>
        <source>A jelenet hivatkozásának másolása a vágólapra</source>
        <translation>Copy a link to this scene to the clipboard</translation>
    </message>
    <message>
        <source>Hivatkozás másolása</source>
        <translation>Copy link</translation>
    </message>
    <message>
        <source>megütve a hossza %1 részénél</source>
        <translation>struck at %1 of its length</translation>
    </message>
    <message>
        <source>megütve a sugár hányadában mért %1 pontban</source>
        <translation>struck at %1 of the radius</translation>
    </message>
    <message>
        <source>megütve az oldalak hányadában mért %1 pontban</source>
        <translation>struck at %1 along its sides</translation>
    </message>
    <message>
        <source>megpengetve a hossza %1 részénél</source>
        <translation>plucked at %1 of its length</translation>
    </message>
    <message>
        <source>csillapítás %1</source>
        <translation>damping %1</translation>
    </message>
    <message>
        <source>A pontos módusokat indítja el: hagyja el a modes=classic paramétert.</source>
        <translation>It sets the exact modes going: leave out modes=classic.</translation>
    </message>
    <message>
        <source>A(z) %1 paraméterrel együtt nem adható meg: válasszon egyet.</source>
        <translation>It does not go together with %1: choose one.</translation>
    </message>
    <message>
        <source>A húr egy pontját várja a hossza hányadában, 0 és 1 között (a végein nem), például %1.</source>
        <translation>It takes a point of the string as a fraction of its length, between 0 and 1 (not on its ends), such as %1.</translation>
    </message>
    <message>
        <source>A test egy belső pontját várja: a húrnál X-et (a hossza hányadában), a körmembránnál X,Y-t (a sugár hányadában, a peremen belül), a négyzet alakú membránnál X,Y-t (a hosszabb és a rövidebb oldal hányadában), tizedesponttal, soha nem a végén, a peremén vagy az élén, például %1.</source>
        <translation>It takes a point inside the object: X for the string (a fraction of its length), X,Y for the circle (fractions of the radius, within the rim) and the square membrane (fractions of its long and short side), with a decimal point, never on an end, the rim or an edge, such as %1.</translation>
    </message>
    <message>
        <source>A hang nem indítható: %1</source>
        <translation>The sound cannot start: %1</translation>
    </message>
</context>
</TS>
