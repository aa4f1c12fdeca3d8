// Drives headless Chromium over its DevTools protocol (a WebSocket on loopback) through the page as
// a new player meets it, and writes what it saw into OUTDIR (screenshots, the console, timings):
//   1. a fresh browser profile: the first start goes from the loading screen straight into level 1;
//   2. opened again: the stored progress is read back from the browser's storage, so Home shows,
//      then the app-open ad a returning player gets, closed with its CLOSE;
//   3. a tap on PLAY starts level 1, and the right arrow key walks the character.
// Usage: node check.js DEVTOOLS_PORT PAGE_URL OUTDIR. Exit status 0 when all three happened.
'use strict';
const fs = require('fs');
const path = require('path');
const {Cdp, collectConsole, getJson, pixelAt, sleep} = require('./cdp');

const [devtoolsPort, pageUrl, outDir] = process.argv.slice(2);
const W = 1280, H = 720;
// The PLAY button's centre and colour in Home at 1280x720.
const PLAY = {x: 640, y: 415};
const isPlayGreen = ([r, g, b]) => g > 150 && r < 110 && b < 130;
// The game's pause button, top left (where Home has its coin counter): a white bar inside blue.
// (The level's art has greens like PLAY's.)
const PAUSE = {bar: {x: 64, y: 70}, ring: {x: 72, y: 30}};
const isPauseButton = ([r, g, b], [r2, g2, b2]) => r > 235 && g > 235 && b > 235 && b2 > 120 && r2 < 80 && g2 < 120;
// The CLOSE button of a test ad's card.
const CLOSE = {x: 640, y: 545};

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
  const consoleLines = collectConsole(cdp);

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
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    const tap = async ({x, y}) => {
      await touch('touchStart', [{x, y, id: 1}]);
      await sleep(100);
      await touch('touchEnd', []);
    };
    // A returning player meets the app-open ad a few seconds in, over Home; its CLOSE ends it.
    await waitFor('the app-open ad', logged('Displayed app open ad', mark), 20);
    await sleep(500);
    await tap(CLOSE);
    step('closed the app-open ad');
    await waitFor('Home after the ad', homeShows, 20);
    await sleep(1000);
    const home = await screenshot('home.png');

    // 3. A tap on PLAY.
    mark = consoleLines.length;
    await tap(PLAY);
    step('tapped PLAY');
    await waitFor('level 1 after the tap', logged('StartEvent:Brenvolt:Level 1', mark), 60);
    step('level 1 started');
    await sleep(2000);
    const game = await screenshot('level1.png');
    result.leftHome = isPauseButton(pixelAt(game, PAUSE.bar.x, PAUSE.bar.y), pixelAt(game, PAUSE.ring.x, PAUSE.ring.y));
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
