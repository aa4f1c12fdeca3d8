// Plays levels of the browser build with the on-screen buttons, as a thumb on a phone would: a
// level replay's Right, Left and Jump presses become touch points held on the ◀ ▶ and jump
// buttons, two at once where the replay holds a direction and jumps. Each level starts in a
// browser context of its own (a new player's empty storage) at the page's ?scene=Game&level=I,
// its clock from the level's "StartEvent" line in the console. It reports whether the console
// showed "Level Complete", and writes into OUTDIR, per level, screenshots along the way
// (levelNN-*.png), the console (levelNN-console.txt), and all results in result.json.
// Usage: node touchplay.js DEVTOOLS_PORT PAGE_URL OUTDIR REPLAY_DIR LEVEL...
//   (LEVEL counts from 1; its replay is REPLAY_DIR/levelNN.json.) Exit status 0 when every level
//   was completed.
'use strict';
const fs = require('fs');
const path = require('path');
const {Cdp, collectConsole, getJson, sleep} = require('./cdp');

const [devtoolsPort, pageUrl, outDir, replayDir, ...levelArgs] = process.argv.slice(2);
const W = 1280, H = 720;
// The buttons' centres at 1280x720, inside their art: ◀ and ▶ at the bottom left, jump at the
// bottom right. Each finger keeps its own touch id while it is down.
const BUTTONS = {
  left: {x: 80, y: 628, id: 1},
  right: {x: 216, y: 628, id: 2},
  jump: {x: 1196, y: 624, id: 3},
};
// The interstitial's CLOSE, shown over the result panel.
const CLOSE = {x: 640, y: 545, id: 4};
const NAMES = {left: 'left', right: 'right', jump: 'jump', space: 'jump', up: 'jump'};
// The screenshots every few seconds keep this far from a press or release, so that each shows
// a settled state.
const SHOT_CLEARANCE = 0.3;
const SHOT_EVERY = 5;
// After the last release, how long the character may still run before the level counts as
// not completed.
const FINISH_GRACE = 20;

// The replay's events as finger changes [{t, button, down}] in time order; a tap is a press and
// its release `hold` seconds later.
function fingerChanges(file) {
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).events;
  const out = [];
  const button = (name) => {
    const b = NAMES[String(name).toLowerCase()];
    if (!b) throw new Error(`${file}: '${name}' has no on-screen button`);
    return b;
  };
  for (const e of events) {
    if (e.down !== undefined) out.push({t: e.t, button: button(e.down), down: true});
    else if (e.up !== undefined) out.push({t: e.t, button: button(e.up), down: false});
    else if (e.tap !== undefined) {
      out.push({t: e.t, button: button(e.tap), down: true});
      out.push({t: e.t + (e.hold !== undefined ? e.hold : 0.1), button: button(e.tap), down: false});
    } else throw new Error(`${file}: an event the on-screen buttons cannot play: ${JSON.stringify(e)}`);
  }
  return out.map((c, i) => ({...c, i})).sort((a, b) => a.t - b.t || a.i - b.i);
}

// Screenshot times: the start, then every SHOT_EVERY seconds, each moved off any finger change.
function shotTimes(changes, until) {
  const clear = (t) => changes.every((c) => Math.abs(c.t - t) >= SHOT_CLEARANCE);
  const times = [];
  for (let t = 0.3; t < until; t += SHOT_EVERY) {
    let s = t;
    while (!clear(s) && s < t + SHOT_EVERY / 2) s += 0.1;
    if (clear(s)) times.push(Math.round(s * 10) / 10);
  }
  return times;
}

async function playLevel(cdp, level, consoleLines) {
  const tag = `level${String(level).padStart(2, '0')}`;
  const changes = fingerChanges(path.join(replayDir, `${tag}.json`));
  const lastChange = changes.length ? changes[changes.length - 1].t : 0;
  const result = {level, completed: false};
  const started = Date.now();
  const step = (what) => console.log(`${tag} ${((Date.now() - started) / 1000).toFixed(1)} s: ${what}`);

  // A context of its own: the player's storage starts empty, as a new player's does.
  const {browserContextId} = await cdp.send('Target.createBrowserContext', {}, null);
  const {targetId} = await cdp.send('Target.createTarget', {url: 'about:blank', browserContextId}, null);
  cdp.sessionId = (await cdp.send('Target.attachToTarget', {targetId, flatten: true}, null)).sessionId;
  // Screenshots go through a second session of their own, so that a fingers' event never waits
  // behind one.
  const shotSession = (await cdp.send('Target.attachToTarget', {targetId, flatten: true}, null)).sessionId;
  const mark = consoleLines.length;
  try {
    await cdp.send('Runtime.enable');
    await cdp.send('Page.enable');
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: W, height: H, deviceScaleFactor: 1, mobile: false});
    await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    const sep = pageUrl.includes('?') ? '&' : '?';
    await cdp.send('Page.navigate', {url: `${pageUrl}${sep}scene=Game&level=${level - 1}`});
    const logged = (text) => consoleLines.slice(mark).some((l) => l.includes(text));
    const loadEnd = Date.now() + 180000;
    while (!logged(`StartEvent:Brenvolt:Level ${level}`)) {
      if (Date.now() > loadEnd) throw new Error(`level ${level} did not start within 180 s`);
      await sleep(5);
    }
    const t0 = Date.now();
    step('started');
    // Frames the page draws, counted from here, give the frame rate the fingers played against.
    await cdp.send('Runtime.evaluate', {expression: `window.brenvoltFrames = 0;
        (function count() { ++window.brenvoltFrames; requestAnimationFrame(count); })();`});
    const now = () => (Date.now() - t0) / 1000;
    const until = async (t) => {
      const wait = t - now();
      if (wait > 0) await sleep(wait * 1000);
    };

    const shots = shotTimes(changes, lastChange + 2).map((t) => ({t, name: `t${t.toFixed(1)}`}));
    // One more halfway through the first jump made while a direction is held: two fingers down.
    const both = changes.find((x, i) => x.down && x.button === 'jump' && changes.slice(0, i).some((d) => d.down && d.button !== 'jump'));
    const bothUp = both && changes.find((x) => x.t > both.t && !x.down && x.button === 'jump');
    if (bothUp) shots.push({t: (both.t + bothUp.t) / 2, name: 'both'});
    shots.sort((a, b) => a.t - b.t);
    const pending = [];
    // The page's memory (MB) at each screenshot: a build that lets it grow shows what it needs.
    result.memoryMB = {};
    const shoot = (name) => {
      pending.push(cdp.send('Page.captureScreenshot', {format: 'png'}, shotSession).then((s) => {
        fs.writeFileSync(path.join(outDir, `${tag}-${name}.png`), Buffer.from(s.data, 'base64'));
      }));
      pending.push(cdp.send('Runtime.evaluate', {returnByValue: true,
        expression: 'typeof wasmMemory !== "undefined" ? wasmMemory.buffer.byteLength : 0'}, shotSession).then((m) => {
        result.memoryMB[name] = Math.round(m.result.value / 1048576);
      }));
    };
    // The fingers on the glass. Chromium compares a touchStart's points with those already down
    // and presses the new ones; a touchEnd lifts the points it lists (all of them when it lists
    // none). A touchMove lifts nothing, whatever it leaves out.
    const down = new Map();
    const point = ({x, y, id}) => ({x, y, id, radiusX: 12, radiusY: 12, force: 1});
    const touch = (type, lifted) => cdp.send('Input.dispatchTouchEvent', {type,
      touchPoints: (lifted ? [lifted] : type === 'touchEnd' ? [] : [...down.values()]).map(point)});
    const late = [];
    let c = 0, s = 0;
    const failed = () => logged(`FailedEvent:Brenvolt:Level ${level}`);
    while ((c < changes.length || s < shots.length) && !failed()) {
      if (s < shots.length && (c >= changes.length || shots[s].t < changes[c].t)) {
        await until(shots[s].t);
        shoot(shots[s].name);
        ++s;
        continue;
      }
      const change = changes[c++];
      await until(change.t);
      late.push(now() - change.t);
      if (change.down) {
        down.set(change.button, BUTTONS[change.button]);
        await touch('touchStart');
      } else if (down.has(change.button)) {
        await touch('touchEnd', down.get(change.button));
        down.delete(change.button);
      }
    }
    // A direction the replay leaves held stays held into the end portal.
    const finishEnd = Date.now() + FINISH_GRACE * 1000;
    while (!logged('Level Complete') && !failed() && Date.now() < finishEnd) await sleep(50);
    if (down.size) {
      down.clear();
      await touch('touchEnd');
    }
    result.completed = logged('Level Complete');
    result.failed = failed();
    result.seconds = Math.round(now() * 100) / 100;
    step(result.completed ? 'Level Complete' : result.failed ? 'level failed' : 'no Level Complete');
    // The result panel shows after the completion's delay, under an interstitial that a tap on
    // its CLOSE takes away.
    await sleep(result.completed ? 3500 : 500);
    shoot('end');
    await Promise.all(pending);
    if (result.completed) {
      down.set('close', CLOSE);
      await touch('touchStart');
      await sleep(100);
      await touch('touchEnd');
      down.clear();
      await sleep(1500);
      shoot('complete');
      await Promise.all(pending);
    }
    const frames = await cdp.send('Runtime.evaluate', {expression: 'window.brenvoltFrames', returnByValue: true});
    result.framesPerSecond = Math.round((frames.result.value / now()) * 10) / 10;
    result.worstLateMs = Math.round(Math.max(0, ...late) * 1000);
    // What the game heard from the buttons, beside what the fingers did.
    const lines = consoleLines.slice(mark);
    const count = (text) => lines.filter((l) => l === text).length;
    result.heard = {right: count('Right pressed'), left: count('Left pressed'), jump: count('Jump pressed'),
                    jumpReleased: count('Jump Unpressed')};
    // The page's own failures (an abort, an uncaught exception), as they were logged.
    result.pageErrors = lines.filter((l) => l.startsWith('exception:') || l.startsWith('Aborted(')).map((l) => l.slice(0, 120));
    result.pressed = {right: changes.filter((x) => x.down && x.button === 'right').length,
                      left: changes.filter((x) => x.down && x.button === 'left').length,
                      jump: changes.filter((x) => x.down && x.button === 'jump').length};
  } catch (e) {
    result.error = String(e.message || e);
    await cdp.send('Page.captureScreenshot', {format: 'png'}).then((s) => {
      fs.writeFileSync(path.join(outDir, `${tag}-failure.png`), Buffer.from(s.data, 'base64'));
    }).catch(() => {});
  }
  fs.writeFileSync(path.join(outDir, `${tag}-console.txt`), consoleLines.slice(mark).join('\n') + '\n');
  await cdp.send('Target.disposeBrowserContext', {browserContextId}, null).catch(() => {});
  cdp.sessionId = null;
  console.log(JSON.stringify(result));
  return result;
}

async function main() {
  const levels = levelArgs.map(Number);
  if (!levels.length || levels.some((l) => !Number.isInteger(l) || l < 1)) {
    console.error('usage: node touchplay.js DEVTOOLS_PORT PAGE_URL OUTDIR REPLAY_DIR LEVEL...');
    process.exit(2);
  }
  const missing = levels.map((l) => path.join(replayDir, `level${String(l).padStart(2, '0')}.json`)).filter((f) => !fs.existsSync(f));
  if (missing.length) {
    console.error(`touchplay: no replay ${missing.join(', ')}`);
    process.exit(2);
  }
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await getJson(`http://127.0.0.1:${devtoolsPort}/json/version`);
  const cdp = new Cdp(browser.webSocketDebuggerUrl);
  await cdp.connect();
  const consoleLines = collectConsole(cdp);
  const results = [];
  for (const level of levels) results.push(await playLevel(cdp, level, consoleLines));
  fs.writeFileSync(path.join(outDir, 'result.json'), JSON.stringify(results, null, 2) + '\n');
  process.exit(results.every((r) => r.completed) ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
