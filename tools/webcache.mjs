// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of building the browser edition's site (tools/web.sh):
//   - the web app manifests, manifest-hu.webmanifest and
//     manifest-en.webmanifest: the program's name and description in each
//     language, from its desktop entry (data/hu.kvelmar.kvelmar.desktop),
//     and its icons;
//   - sw.js, the service worker (web/page/sw.js.in), with every file of
//     the site and its SHA-256, and the site's version: a hash over them.
//
//   node tools/webcache.mjs SITE_DIR
//
// Prints the version. Run it again whenever a file of the site changes.
import { createHash } from 'node:crypto';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const checkout = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const Worker = 'sw.js';

// The desktop entry's keys: "Name", "Comment[hu]", ...
async function desktopEntry() {
    const text = await readFile(join(checkout, 'data/hu.kvelmar.kvelmar.desktop'), 'utf8');
    const keys = {};
    for (const line of text.split('\n')) {
        const match = /^([A-Za-z]+(?:\[[a-z]+\])?)=(.*)$/.exec(line);
        if (match) {
            keys[match[1]] = match[2];
        }
    }
    return keys;
}

function manifest(entry, language) {
    const key = (name) => (language === 'en' ? entry[name] : entry[`${name}[${language}]`] ?? entry[name]);
    return {
        // One app in either language.
        id: './',
        name: `${entry.Name} – ${key('GenericName')}`,
        short_name: entry.Name,
        description: key('Comment'),
        lang: language,
        start_url: './',
        scope: './',
        display: 'standalone',
        background_color: '#d6d6d6',
        theme_color: '#efefef',
        icons: [192, 512].map((size) => ({
            src: `icons/kvelmar-${size}.png`,
            sizes: `${size}x${size}`,
            type: 'image/png',
        })),
    };
}

async function filesUnder(folder, root = folder) {
    const files = [];
    for (const entry of await readdir(folder, { withFileTypes: true })) {
        const path = join(folder, entry.name);
        if (entry.isDirectory()) {
            files.push(...(await filesUnder(path, root)));
        } else if (entry.isFile()) {
            files.push(relative(root, path).split(sep).join('/'));
        }
    }
    return files;
}

async function main(args) {
    if (args.length !== 1) {
        console.error('usage: node tools/webcache.mjs SITE_DIR');
        process.exit(2);
    }
    const site = resolve(args[0]);
    const entry = await desktopEntry();
    for (const language of ['hu', 'en']) {
        await writeFile(join(site, `manifest-${language}.webmanifest`),
            `${JSON.stringify(manifest(entry, language), null, 2)}\n`);
    }

    const paths = (await filesUnder(site)).filter((path) => path !== Worker).sort();
    const files = [];
    const version = createHash('sha256');
    for (const path of paths) {
        const sha256 = createHash('sha256').update(await readFile(join(site, path))).digest('hex');
        files.push([path, sha256]);
        version.update(`${path}\0${sha256}\n`);
    }
    const siteVersion = version.digest('hex').slice(0, 16);
    const template = await readFile(join(checkout, 'web/page/sw.js.in'), 'utf8');
    const worker = template
        .replace("'@SITE_VERSION@'", `'${siteVersion}'`)
        .replace('[/* @SITE_FILES@ */]', `[\n${files.map((file) => `    ${JSON.stringify(file)},`).join('\n')}\n]`);
    if (worker === template) {
        throw new Error('web/page/sw.js.in has no place for the version and the files');
    }
    await writeFile(join(site, Worker), worker);
    console.log(`Site version ${siteVersion}: ${files.length} files`);
}

main(process.argv.slice(2)).catch((error) => {
    console.error(`webcache.mjs: ${error.message}`);
    process.exitCode = 1;
});
