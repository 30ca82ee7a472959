// SPDX-License-Identifier: GPL-3.0-or-later
// Serves a folder over HTTP on 127.0.0.1 only, for the browser page:
//
//   node tools/webserve.mjs FOLDER [--port N]
//
// Files only (no listings), GET and HEAD only, every file with its type
// (application/wasm for the module, which browsers need to compile it as it
// streams in), nothing cached, and nothing outside the folder. The tests
// start the same server with serveFolder().
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
    '.data': 'application/octet-stream',
    '.kep': 'text/plain; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
};

function send(response, status, text) {
    response.writeHead(status, {
        'Content-Type': 'text/plain; charset=utf-8',
        'X-Content-Type-Options': 'nosniff',
    });
    response.end(`${text}\n`);
}

// The file a request path names inside `root`, or null.
async function fileFor(root, urlPath) {
    let path;
    try {
        path = decodeURIComponent(urlPath);
    } catch {
        return null;
    }
    if (path.includes('\0')) {
        return null;
    }
    if (path.endsWith('/')) {
        path += 'index.html';
    }
    const candidate = resolve(root, `.${path}`);
    if (candidate !== root && !candidate.startsWith(root + sep)) {
        return null;
    }
    try {
        const real = await realpath(candidate);
        if (!real.startsWith(root + sep)) {
            return null; // a link out of the folder
        }
        const info = await stat(real);
        return info.isFile() ? { path: real, size: info.size } : null;
    } catch {
        return null;
    }
}

// Starts serving `folder`; resolves to the server once it listens.
// `port` 0 takes a free one (server.address().port).
export async function serveFolder(folder, port = 8000) {
    const root = await realpath(resolve(folder));
    const server = createServer(async (request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            send(response, 405, 'Method not allowed');
            return;
        }
        const url = new URL(request.url, 'http://127.0.0.1');
        const file = await fileFor(root, url.pathname);
        if (!file) {
            send(response, 404, 'Not found');
            return;
        }
        response.writeHead(200, {
            'Content-Type': Types[extname(file.path).toLowerCase()] ?? 'application/octet-stream',
            'Content-Length': file.size,
            'Cache-Control': 'no-cache',
            'X-Content-Type-Options': 'nosniff',
        });
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        createReadStream(file.path).pipe(response);
    });
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', done);
    });
    return server;
}

async function main(args) {
    let folder = null;
    let port = 8000;
    for (let i = 0; i < args.length; ++i) {
        if (args[i] === '--port' && i + 1 < args.length) {
            port = Number(args[++i]);
        } else if (!folder && !args[i].startsWith('--')) {
            folder = args[i];
        } else {
            folder = null;
            break;
        }
    }
    if (!folder || !Number.isInteger(port) || port < 1 || port > 65535) {
        console.error('usage: node tools/webserve.mjs FOLDER [--port N]');
        process.exit(2);
    }
    try {
        await serveFolder(folder, port);
    } catch (error) {
        console.error(`webserve: cannot serve ${folder} on port ${port}: ${error.message}`);
        process.exit(1);
    }
    console.log(`Kvelmar: http://127.0.0.1:${port}/  (Ctrl+C stops)`);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    main(process.argv.slice(2));
}
