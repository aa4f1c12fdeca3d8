// Drives headless Chromium over its DevTools protocol (a WebSocket on loopback) through the page as
// a new player meets it, and writes what it saw into OUTDIR (screenshots, the console, timings):
//   1. a fresh browser profile: the first start goes from the loading screen straight into level 1;
//   2. opened again: the stored progress is read back from the browser's storage, so Home shows;
//   3. a tap on PLAY starts level 1, and the right arrow key walks the character.
// Usage: node check.js DEVTOOLS_PORT PAGE_URL OUTDIR. Exit status 0 when all three happened.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const [devtoolsPort, pageUrl, outDir] = process.argv.slice(2);
const W = 1280, H = 720;
// The PLAY button's centre and colour in Home at 1280x720.
const PLAY = {x: 640, y: 415};
const isPlayGreen = ([r, g, b]) => g > 150 && r < 110 && b < 130;

function getJson(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => resolve(JSON.parse(body)));
    }).on('error', reject);
  });
}

// The client half of RFC 6455, as much as DevTools needs: masked text frames out, whole or
// fragmented text frames in.
class Cdp {
  constructor(url) {
    this.url = new URL(url);
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
  }
  connect() {
    return new Promise((resolve, reject) => {
      const req = http.request({
        host: this.url.hostname, port: this.url.port, path: this.url.pathname,
        headers: {Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
                  'Sec-WebSocket-Key': crypto.randomBytes(16).toString('base64')},
      });
      req.on('upgrade', (res, socket, head) => {
        this.socket = socket;
        socket.on('data', (d) => this.receive(d));
        if (head.length) this.receive(head);
        resolve();
      });
      req.on('error', reject);
      req.end();
    });
  }
  receive(data) {
    this.buffer = Buffer.concat([this.buffer, data]);
    for (;;) {
      if (this.buffer.length < 2) return;
      const fin = this.buffer[0] & 0x80, opcode = this.buffer[0] & 0x0f;
      let length = this.buffer[1] & 0x7f, offset = 2;
      if (length === 126) {
        if (this.buffer.length < 4) return;
        length = this.buffer.readUInt16BE(2);
        offset = 4;
      } else if (length === 127) {
        if (this.buffer.length < 10) return;
        length = Number(this.buffer.readBigUInt64BE(2));
        offset = 10;
      }
      if (this.buffer.length < offset + length) return;
      const payload = this.buffer.subarray(offset, offset + length);
      this.buffer = this.buffer.subarray(offset + length);
      if (opcode === 1 || opcode === 0) {
        this.fragments.push(Buffer.from(payload));
        if (fin) {
          const message = JSON.parse(Buffer.concat(this.fragments).toString('utf8'));
          this.fragments = [];
          this.dispatch(message);
        }
      }
    }
  }
  dispatch(message) {
    if (message.id !== undefined && this.pending.has(message.id)) {
      const {resolve, reject} = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      for (const fn of this.listeners) fn(message.method, message.params);
    }
  }
  send(method, params = {}, sessionId = this.sessionId) {
    const id = this.nextId++;
    const payload = Buffer.from(JSON.stringify(sessionId ? {id, method, params, sessionId} : {id, method, params}));
    let header;
    if (payload.length < 126) header = Buffer.from([0x81, 0x80 | payload.length]);
    else if (payload.length < 65536) {
      header = Buffer.from([0x81, 0x80 | 126, 0, 0]);
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x81;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    const mask = crypto.randomBytes(4);
    for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i % 4];
    this.socket.write(Buffer.concat([header, mask, payload]));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }
}

// The colour of one pixel of a PNG screenshot (8-bit RGB or RGBA, not interlaced).
function pixelAt(png, x, y) {
  let pos = 8, width = 0, colorType = 0;
  const idat = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos), type = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      colorType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + length;
  }
  const bpp = colorType === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  let previous = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let row = 0; row <= y; ++row) {
    const filter = raw[row * (stride + 1)];
    const src = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    line = Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 0xff;
    }
    previous = line;
  }
  return [line[x * bpp], line[x * bpp + 1], line[x * bpp + 2]];
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await getJson(`http://127.0.0.1:${devtoolsPort}/json/version`);
  const cdp = new Cdp(browser.webSocketDebuggerUrl);
  await cdp.connect();
  // Each visit is a tab of its own in the same profile, the one before closed first: what a player
  // who comes back sees, the browser's storage kept between them.
  let targetId = null;
  const openTab = async (url) => {
    if (targetId) await cdp.send('Target.closeTarget', {targetId}, null);
    targetId = (await cdp.send('Target.createTarget', {url: 'about:blank'}, null)).targetId;
    cdp.sessionId = (await cdp.send('Target.attachToTarget', {targetId, flatten: true}, null)).sessionId;
    await cdp.send('Runtime.enable');
    await cdp.send('Page.enable');
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: W, height: H, deviceScaleFactor: 1, mobile: false});
    await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await cdp.send('Page.navigate', {url});
  };
  const consoleLines = [];
  // BRENVOLT_WEB_VERBOSE=1 echoes the page's console as it comes.
  const verbose = process.env.BRENVOLT_WEB_VERBOSE === '1';
  cdp.listeners.push((method, params) => {
    if (method === 'Runtime.consoleAPICalled') {
      consoleLines.push(params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' '));
      if (verbose) console.log('  page: ' + consoleLines[consoleLines.length - 1]);
    }
    if (method === 'Runtime.exceptionThrown') consoleLines.push('exception: ' + JSON.stringify(params.exceptionDetails));
  });

  const screenshot = async (name) => {
    const shot = await cdp.send('Page.captureScreenshot', {format: 'png'});
    const png = Buffer.from(shot.data, 'base64');
    if (name) fs.writeFileSync(path.join(outDir, name), png);
    return png;
  };
  const waitFor = async (what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      // A tab that has just swapped to the isolated page's process answers "not attached" a while.
      if (await Promise.resolve().then(test).catch(() => false)) return true;
      await sleep(250);
    }
    throw new Error(`no ${what} within ${seconds} s`);
  };
  const logged = (text, from) => () => consoleLines.slice(from).some((l) => l.includes(text));
  const homeShows = async () => isPlayGreen(pixelAt(await screenshot(), PLAY.x, PLAY.y));
  const result = {};
  const started = Date.now();
  const step = (what) => console.log(`${((Date.now() - started) / 1000).toFixed(1)} s: ${what}`);
  try {
    // 1. A new player: straight into level 1.
    let t0 = Date.now(), mark = consoleLines.length;
    await openTab(pageUrl);
    await waitFor('first level start', logged('async operation handle status succeeded', mark), 120);
    result.firstStartSeconds = (Date.now() - t0) / 1000;
    step('level 1 started for a new player');
    await sleep(1500);
    await screenshot('first-start.png');
    // What the store wrote is in IndexedDB once the page has copied it there.
    await cdp.send('Runtime.evaluate', {expression: 'Module.brenvoltPersist()'});
    await sleep(1500);

    // 2. Reloaded: a returning player, whose progress came back from the browser's storage.
    t0 = Date.now();
    mark = consoleLines.length;
    await openTab(pageUrl);
    step('opened again');
    await waitFor('Home', homeShows, 120);
    step('Home shows');
    result.homeSeconds = (Date.now() - t0) / 1000;
    await sleep(1000);
    await screenshot('home.png');

    // 3. A tap on PLAY.
    mark = consoleLines.length;
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    await touch('touchStart', [{x: PLAY.x, y: PLAY.y, id: 1}]);
    await sleep(100);
    await touch('touchEnd', []);
    step('tapped PLAY');
    await waitFor('level 1 after the tap', logged('StartEvent:Brenvolt:Level 1', mark), 60);
    step('level 1 started');
    await sleep(2000);
    const game = await screenshot('level1.png');
    result.leftHome = !isPlayGreen(pixelAt(game, PLAY.x, PLAY.y));
    // 4. The keyboard: the right arrow held a moment walks the character off the start portal.
    const key = (type) => cdp.send('Input.dispatchKeyEvent',
        {type, key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39, nativeVirtualKeyCode: 39});
    await key('keyDown');
    await sleep(1200);
    await key('keyUp');
    await sleep(300);
    const walked = await screenshot('level1-walked.png');
    result.keyboardMoved = !game.equals(walked);
    result.ok = result.leftHome && result.keyboardMoved;
  } catch (e) {
    result.error = String(e.message || e);
    const state = await Promise.race([
      cdp.send('Runtime.evaluate', {returnByValue: true, expression: `JSON.stringify({ready: document.readyState,
          status: document.getElementById('status').textContent, started: !!(window.Module && Module.calledRun),
          waiting: typeof runDependencies !== 'undefined' ? runDependencies : null})`}),
      sleep(5000).then(() => ({result: {value: 'the page does not answer'}})),
    ]);
    result.page = state.result.value;
    await screenshot('failure.png').catch(() => {});
  }
  fs.writeFileSync(path.join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
  fs.writeFileSync(path.join(outDir, 'result.json'), JSON.stringify(result, null, 2) + '\n');
  console.log(JSON.stringify(result));
  process.exit(result.ok ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
