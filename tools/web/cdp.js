// The DevTools client both drivers share: an RFC 6455 WebSocket client over loopback, the
// browser's version endpoint, and the colour of a pixel in a PNG screenshot.
'use strict';
const crypto = require('crypto');
const http = require('http');
const zlib = require('zlib');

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

// The page's console lines and uncaught exceptions, as they come, in the array returned.
// BRENVOLT_WEB_VERBOSE=1 echoes them too.
function collectConsole(cdp) {
  const lines = [];
  const verbose = process.env.BRENVOLT_WEB_VERBOSE === '1';
  cdp.listeners.push((method, params) => {
    if (method === 'Runtime.consoleAPICalled') {
      lines.push(params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' '));
      if (verbose) console.log('  page: ' + lines[lines.length - 1]);
    }
    if (method === 'Runtime.exceptionThrown') lines.push('exception: ' + JSON.stringify(params.exceptionDetails));
  });
  return lines;
}

module.exports = {Cdp, collectConsole, getJson, pixelAt, sleep};
