import puppeteer from 'puppeteer-core';
import { serveFolder } from '../../tools/webserve.mjs';
const [query = '', out = '/tmp/shots/p.png', scale = '1', keys = ''] = process.argv.slice(2);
const server = await serveFolder('../../build/web', 0);
const b = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox','--disable-gpu', '--window-size=1000,700'] });
const p = await b.newPage();
await p.setViewport({ width: 700, height: 520, deviceScaleFactor: Number(scale) });
p.on('console', m => console.log('console', m.text()));
p.on('pageerror', e => console.log('error', e.message));
await p.goto(`http://127.0.0.1:${server.address().port}/${query}`);
await p.waitForSelector('html[data-ready]');
for (const k of keys.split(',').filter(Boolean)) { if (k.startsWith('#')) await p.click(k); else if (k.startsWith('~')) await p.hover(k.slice(1)); else await p.keyboard.press(k); await new Promise(r => setTimeout(r, 200)); }
await new Promise(r => setTimeout(r, 500));
console.log(await p.evaluate(() => JSON.stringify({fs: !!document.fullscreenElement, w: view.width, h: view.height, cw: view.style.width})));
await p.screenshot({ path: out });
await b.close(); server.close();
