// The page as a first visit, a keyboard and a screen reader meet it: what it says and when,
// where the focus goes, what stays still, and two pages on one simulator. A simulator of the
// file's own with a fresh disk, so that the flows' simulator is left alone.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { accessibilityProblems, startSimulator, stopSimulator } from './harness.js';

const simulator = path.resolve(process.env.TUCKLY_SIM ?? 'build/default/tuckly-sim');
const skip = !fs.existsSync(simulator) && 'no tuckly-sim built';
const kDriftbox = 'com.driftbox.client';
const kGaugebar = 'io.gaugebar.Gaugebar';

let scratch;
let simulatorProcess;
let url;
let browser;
let context;
let page;
const errors = [];

async function command(body) {
  const response = await fetch(new URL('/command', url), {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return response.json();
}

// Waits until the newest state `target` was pushed satisfies `test` (run in the page).
function stateIs(target, test, arg) {
  return target.waitForFunction(([source, value]) => {
    const current = window.tucklyState?.();
    // eslint-disable-next-line no-new-func
    return current != null && new Function('state', 'arg', `return (${source})(state, arg);`)(current, value);
  }, [test.toString(), arg], { timeout: 15000 });
}

async function openPage() {
  const opened = await context.newPage();
  opened.on('pageerror', (error) => errors.push(error.message));
  await opened.goto(url);
  await opened.waitForSelector('#connection[data-state="open"]');
  await stateIs(opened, (s) => s.running && s.isHidden != null);
  return opened;
}

const toggle = (target = page) => target.locator('.item.toggle');
const chooseFromMenu = (title) => command({ cmd: 'click', modifiers: ['control'], menu: title });
const settingsTitle = async () => (await command({ cmd: 'state' })).state.windows
  .find((window) => window.kind === 'settings').title;
const focusedWithin = (target, selector) => target.evaluate(
  (within) => document.activeElement?.closest(within) != null, selector);
const focusIsLost = (target) => target.evaluate(() => document.activeElement == null || document.activeElement === document.body);

// The state line has settled on a state that satisfies `test` (its words follow the bar's
// picture, a moment after the state).
async function settled(target, test) {
  await stateIs(target, test);
  await target.waitForFunction(() => {
    const image = document.querySelector('.menubar img.bar-picture');
    return image?.dataset.shown === image?.dataset.requested;
  }, null, { timeout: 15000 });
}

before(async () => {
  if (skip) return;
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tuckly-calm-'));
  const started = await startSimulator(simulator, { root: path.join(scratch, 'disk') });
  simulatorProcess = started.child;
  url = started.url;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu'],
  });
  context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  page = await openPage();
  // The hint stays out of the way of the tests that do not look at it.
  await page.evaluate(() => localStorage.setItem('tuckly-hint-dismissed', 'yes'));
});

after(async () => {
  assert.deepEqual(errors, [], 'the pages ran without script errors');
  await browser?.close();
  if (simulatorProcess) await stopSimulator(simulatorProcess);
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

test('with nothing set to hide, the words name Settings, and OK in "Nothing to hide yet" hands the keyboard to Settings', { skip }, async () => {
  const welcome = page.locator('.window[data-kind="welcome"]');
  await welcome.waitFor();
  await welcome.locator('.titlebar .close').click();
  await welcome.waitFor({ state: 'detached' });
  assert.match(await page.locator('#state-words').textContent(), /Nothing is set to hide yet.*“Settings…”/);

  await toggle().focus();
  await page.keyboard.press('Enter');
  const ok = page.locator('.alert button', { hasText: 'OK' });
  await ok.waitFor();
  await page.waitForFunction(() => document.activeElement?.textContent === 'OK');
  await page.keyboard.press('Enter');
  const settings = page.locator('.window[data-kind="settings"]');
  await settings.waitFor();
  await page.waitForFunction(() => document.activeElement?.closest('.window[data-kind="settings"]') != null);
  // Its mode menus and its close button are large enough to hit.
  const box = await settings.locator('.titlebar .close').boundingBox();
  assert.ok(box.width >= 24 && box.height >= 24, 'the close button is a 24-pixel target');
  assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem with Settings open');

  await settings.locator(`.app-row[data-key="${kDriftbox}"] select`).selectOption('toggled');
  await stateIs(page, (s, key) => s.defaults.itemModes?.[key] === 'toggled', kDriftbox);
});

test('a window that becomes key comes to the front, and windows open inside the desktop in view', { skip }, async () => {
  const settings = page.locator('.window[data-kind="settings"]');
  const welcome = page.locator('.window[data-kind="welcome"]');
  const inFront = (kind) => page.waitForFunction((front) => {
    const z = (each) => Number(document.querySelector(`.window[data-kind="${each}"]`)?.style.zIndex);
    return z(front) > z(front === 'welcome' ? 'settings' : 'welcome');
  }, kind);
  const howToUse = () => chooseFromMenu('How to Use…');
  // Welcome opens over Settings; Settings comes back as key; "How to Use…" makes Welcome key
  // again, and each window that becomes key comes to the front.
  await howToUse();
  await welcome.waitFor();
  await inFront('welcome');
  await command({ cmd: 'settings', action: 'open' });
  await inFront('settings');
  await howToUse();
  await inFront('welcome');
  for (const window of [welcome, settings]) {
    await window.locator('.titlebar .close').click();
    await window.waitFor({ state: 'detached' });
  }

  // A narrow window: Settings opens where the desktop is scrolled to, not off its left edge.
  await page.setViewportSize({ width: 800, height: 700 });
  // The desktop takes its new size at the page's next resize event, which comes with a frame.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  try {
    await command({ cmd: 'settings', action: 'open' });
    await settings.waitFor();
    const area = await page.locator('#desktop').boundingBox();
    const frame = await settings.boundingBox();
    assert.ok(frame.x >= area.x && frame.y >= area.y, `Settings at ${frame.x}, ${frame.y} is inside the desktop at ${area.x}, ${area.y}`);
    await settings.locator('.titlebar .close').click();
    await settings.waitFor({ state: 'detached' });
  } finally {
    await page.setViewportSize({ width: 1440, height: 900 });
  }
});

test('the bar is one Tab stop with the arrow keys inside, and its items have short names', { skip }, async () => {
  assert.equal(await page.locator('.menubar [tabindex="0"]').count(), 1, 'one Tab stop on the bar');
  assert.equal(await toggle().getAttribute('tabindex'), '0', 'the toggle is the stop at first');
  assert.equal(await toggle().getAttribute('aria-label'), 'Tuckly, items shown');
  assert.equal(await toggle().getAttribute('aria-haspopup'), 'menu');
  assert.equal(await toggle().getAttribute('aria-expanded'), 'false');
  const description = await page.locator(`#${await toggle().getAttribute('aria-describedby')}`).textContent();
  assert.match(description, /Enter.*Shift\+F10.*Option\+Enter.*Control\+Enter/s);
  assert.deepEqual(await page.locator(`.menubar .item[data-key="${kGaugebar}"]`).evaluateAll(
    (items) => items.map((item) => item.getAttribute('aria-label'))), ['Gaugebar, item 1 of 2', 'Gaugebar, item 2 of 2']);

  // From the toggle, the arrows walk the bar; the item left on is the bar's stop, and Tab
  // leaves the bar at once.
  await toggle().focus();
  await page.keyboard.press('ArrowLeft');
  const left = await page.evaluate(() => document.activeElement.dataset.key);
  assert.notEqual(left, undefined);
  assert.notEqual(left, (await page.evaluate(() => window.tucklyState().bundleID)));
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('tabindex')), '0');
  await page.keyboard.press('Home');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Apple menu');
  await page.keyboard.press('Tab');
  assert.equal(await focusedWithin(page, '.menubar'), false, 'Tab leaves the bar');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Apple menu');
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains('toggle')), true,
    'the toggle sits left of the clock');
});

test('Control+Enter opens the menu, Escape closes the second row, and the popups say they are open', { skip }, async () => {
  await toggle().focus();
  await page.keyboard.press('Control+Enter');
  await page.locator('.menu[role="menu"] .entry').first().waitFor();
  await page.waitForFunction(() => document.activeElement?.textContent === 'Hide Items');
  assert.equal(await toggle().getAttribute('aria-expanded'), 'true');
  await page.keyboard.press('Escape');
  await stateIs(page, (s) => !s.menus.some((menu) => menu.entries));
  await page.waitForFunction(() => document.activeElement?.classList.contains('toggle'));

  await page.keyboard.press('Shift+F10');
  await stateIs(page, (s) => s.row?.visible === true);
  assert.equal(await toggle().getAttribute('aria-expanded'), 'true');
  await page.keyboard.press('Escape');
  await stateIs(page, (s) => !s.row.visible);
  assert.equal(await focusedWithin(page, '.item.toggle'), true);
  await stateIs(page, (s) => s.isHidden === true);
  await page.keyboard.press('Enter');
  await settled(page, (s) => s.isHidden === false);
});

test('nothing under the state line moves when the state changes, at any width', { skip }, async (t) => {
  t.after(() => page.setViewportSize({ width: 1440, height: 900 }));
  for (const width of [1024, 1440, 1920]) {
    await page.setViewportSize({ width, height: 900 });
    await settled(page, (s) => s.isHidden === false);
    const shown = await toggle().boundingBox();
    // Two clicks at the same spot: both land on the toggle.
    const at = { x: shown.x + shown.width / 2, y: shown.y + shown.height / 2 };
    await page.mouse.click(at.x, at.y);
    await settled(page, (s) => s.isHidden === true);
    const hidden = await toggle().boundingBox();
    assert.deepEqual([hidden.y, hidden.height], [shown.y, shown.height], `${width}: the toggle stays put`);
    assert.equal(await page.locator('#state-line').evaluate((line) => line.getClientRects().length
      && line.scrollHeight <= line.clientHeight + 1), true, `${width}: the state line is one line`);
    await page.mouse.click(at.x, at.y);
    await settled(page, (s) => s.isHidden === false);
  }
});

test('the state line says a change once, and the countdown ticks outside the live region', { skip }, async () => {
  await command({ cmd: 'settings', action: 'open' });
  await command({ cmd: 'settings', action: 'setAutoHide', seconds: 5 });
  await command({ cmd: 'close', title: await settingsTitle() });
  await toggle().click();
  await settled(page, (s) => s.isHidden === true);
  // Watch the live region and the countdown for two seconds after the items come back.
  const watched = page.evaluate(() => new Promise((resolve) => {
    const words = document.getElementById('state-words');
    const ticks = document.getElementById('state-countdown');
    const said = [];
    const ticked = new Set();
    const wordsWatch = new MutationObserver(() => said.push(words.textContent));
    wordsWatch.observe(words, { childList: true, characterData: true, subtree: true });
    const ticksWatch = new MutationObserver(() => ticked.add(ticks.textContent));
    ticksWatch.observe(ticks, { childList: true, characterData: true, subtree: true });
    setTimeout(() => {
      wordsWatch.disconnect();
      ticksWatch.disconnect();
      resolve({ said, ticked: [...ticked], live: ticks.closest('[aria-live]') != null });
    }, 2500);
  }));
  await toggle().click();
  const { said, ticked, live } = await watched;
  assert.equal(said.length, 1, `one announcement: ${JSON.stringify(said)}`);
  assert.match(said[0], /^Items are shown/);
  assert.ok(ticked.length >= 2 && ticked.every((text) => text === '' || /hide by themselves in \d seconds?/.test(text)),
    `the countdown ticks: ${JSON.stringify(ticked)}`);
  assert.equal(live, false, 'the countdown is not announced');
  await settled(page, (s) => s.isHidden === true);
  await command({ cmd: 'settings', action: 'open' });
  await command({ cmd: 'settings', action: 'setAutoHide', seconds: 0 });
  await command({ cmd: 'close', title: await settingsTitle() });
  await toggle().click();
  await settled(page, (s) => s.isHidden === false);
});

test('the toggle\'s symbol, the state line and the bar\'s picture change together, and no line says what is not so', { skip }, async () => {
  // Every frame from the click until all three changed: none shows one without the others.
  const frames = page.evaluate(() => new Promise((resolve) => {
    const picture = () => document.querySelector('.menubar img.bar-picture').dataset.shown;
    const symbol = () => document.querySelector('.item.toggle').dataset.symbol;
    const words = () => document.getElementById('state-words').textContent;
    const start = { picture: picture(), symbol: symbol(), words: words() };
    const mixed = [];
    const look = () => {
      const now = { picture: picture() !== start.picture, symbol: symbol() !== start.symbol, words: words() !== start.words };
      if (new Set(Object.values(now)).size > 1) mixed.push(now);
      if (now.picture && now.symbol && now.words) resolve(mixed);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }));
  await toggle().click();
  assert.deepEqual(await frames, [], 'no frame with only some of them changed');
  await settled(page, (s) => s.isHidden === true);

  // A relaunch never says that items are hidden while the bar still shows them all.
  const lines = page.evaluate(() => new Promise((resolve) => {
    const words = document.getElementById('state-words');
    const said = [];
    const watch = new MutationObserver(() => said.push(words.textContent));
    watch.observe(words, { childList: true, characterData: true, subtree: true });
    let quit = false;
    window.addEventListener('tuckly-state', function seen(event) {
      quit ||= !event.detail.running;
      if (!quit || !event.detail.running || !event.detail.restriction.active) return;
      window.removeEventListener('tuckly-state', seen);
      setTimeout(() => {
        watch.disconnect();
        resolve(said);
      }, 500);
    });
  }));
  await command({ cmd: 'settings', action: 'open' });
  await command({ cmd: 'settings', action: 'setHideOnLaunch', value: true });
  await command({ cmd: 'close', title: await settingsTitle() });
  await page.locator('#tuckly button', { hasText: 'Quit and launch again' }).click();
  const said = await lines;
  assert.ok(said.length > 0 && !said.some((line) => /\b0 apps are off the bar/.test(line)), `said: ${JSON.stringify(said)}`);
  await settled(page, (s) => s.isHidden === true);
  await toggle().click();
  await settled(page, (s) => s.isHidden === false);

  // "Show Everything" from the menu: nobody option-clicked, so nothing is "again".
  await chooseFromMenu('Show Everything');
  await settled(page, (s) => s.showingAll === true);
  assert.doesNotMatch(await page.locator('#state-words').textContent(), /again/);

  // A refusal: the line says so, and what a click does next.
  await command({ cmd: 'fault', activationRefused: true });
  await toggle().click();
  const ok = page.locator('.alert button', { hasText: 'OK' });
  await ok.waitFor();
  await ok.click();
  await settled(page, (s) => s.showingAll === true && !s.alerts.some((alert) => alert.open));
  assert.match(await page.locator('#state-words').textContent(), /refused to hide.*tries again/);
  await command({ cmd: 'fault', activationRefused: false });
  await toggle().click();
  await settled(page, (s) => s.isHidden === true);
  await toggle().click();
  await settled(page, (s) => s.isHidden === false);
});

test('the system\'s permission prompt takes the keyboard and Escape denies', { skip }, async () => {
  await command({ cmd: 'permission', accessibility: false });
  await command({ cmd: 'settings', action: 'open' });
  const settings = page.locator('.window[data-kind="settings"]');
  await settings.waitFor();
  const allow = settings.locator('.permission-row', { hasText: 'Accessibility' }).locator('button', { hasText: 'Allow…' });
  await allow.waitFor();
  await allow.click();
  const prompt = page.locator('.system-prompt[data-permission="accessibility"]');
  await prompt.waitFor();
  await page.waitForFunction(() => document.activeElement?.closest('.system-prompt') != null);
  assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem with the prompt open');
  await page.keyboard.press('Escape');
  await stateIs(page, (s) => s.prompts.at(-1).answer === 'Deny');
  await command({ cmd: 'permission', accessibility: true });
  await command({ cmd: 'settings', action: 'recheck', permission: 'accessibility' });
  await settings.locator('.titlebar .close').click();
  await settings.waitFor({ state: 'detached' });
});

test('two pages: each says how many are connected, what one opens keeps the other\'s focus where it was, and both footers stay true', { skip }, async () => {
  const connected = (target, count) => target.waitForFunction((wanted) => {
    const label = document.getElementById('other-pages');
    return !label.hidden && label.textContent === `${wanted} pages connected`;
  }, count, { timeout: 15000 });
  const other = await openPage();
  // A page in another browser profile, which no channel of the browser reaches: the server
  // counts it all the same.
  const strangerContext = await browser.newContext({ viewport: { width: 1024, height: 700 } });
  try {
    await Promise.all([connected(page, 2), connected(other, 2)]);
    const stranger = await strangerContext.newPage();
    stranger.on('pageerror', (error) => errors.push(error.message));
    await stranger.goto(url);
    await Promise.all([connected(page, 3), connected(stranger, 3)]);
    assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem with the count shown');
    await strangerContext.close();
    await other.locator('#zoom').focus();

    await toggle().focus();
    await page.keyboard.press('Control+Enter');
    await page.locator('.menu[role="menu"] .entry').first().waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('.menu') != null);
    await other.locator('.menu[role="menu"]').waitFor();
    assert.equal(await other.evaluate(() => document.activeElement?.id), 'zoom', 'the other page keeps its focus');
    await other.waitForFunction(() => /^Another page: .*waits in its menu/.test(document.getElementById('status-words').textContent));

    await page.keyboard.press('Escape');
    await stateIs(other, (s) => !s.menus.some((menu) => menu.entries));
    await page.waitForFunction(() => !/waits/.test(document.getElementById('status-words').textContent));
    await other.waitForFunction(() => !/waits/.test(document.getElementById('status-words').textContent));
  } finally {
    await other.close();
    await strangerContext.close();
  }
  // The server notices a closed page at its stream's next write, a heartbeat at the latest.
  await page.locator('#other-pages').waitFor({ state: 'hidden', timeout: 15000 });
});

test('the layout: the hint leaves the side panel free, the side panel follows a dark scheme, targets are 24 pixels', { skip }, async () => {
  await page.evaluate(() => localStorage.removeItem('tuckly-hint-dismissed'));
  await page.reload();
  await stateIs(page, (s) => s.running);
  const hint = page.locator('#toggle-hint');
  await hint.waitFor();
  const [hintBox, panelBox] = [await hint.boundingBox(), await page.locator('#panel').boundingBox()];
  assert.ok(hintBox.x + hintBox.width <= panelBox.x, 'the hint stays over the desktop');
  const toggleBox = await toggle().boundingBox();
  assert.ok(toggleBox.width >= 24 && toggleBox.height >= 24, 'the toggle is a 24-pixel target');
  await page.locator('#toggle-hint-close').click();

  await page.emulateMedia({ colorScheme: 'dark' });
  try {
    const background = await page.locator('#panel').evaluate((panel) => getComputedStyle(panel).backgroundColor);
    const [red, green, blue] = background.match(/\d+/g).map(Number);
    assert.ok(red + green + blue < 3 * 80, `the side panel is dark: ${background}`);
    assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem in the dark');
  } finally {
    await page.emulateMedia({ colorScheme: 'light' });
  }
});

test('the default zoom shows the whole bar at any width, the toggle still a 24-pixel target', { skip }, async (t) => {
  t.after(() => page.setViewportSize({ width: 1440, height: 900 }));
  assert.equal(await page.locator('#zoom').inputValue(), 'height');
  for (const width of [800, 1024, 1440]) {
    await page.setViewportSize({ width, height: 900 });
    await page.waitForFunction((wide) => document.body.classList.contains('panel-folded') === (wide <= 1100), width);
    const { bar, area, toggleBox } = await page.evaluate(() => {
      const box = (element) => {
        const { left, right } = element.getBoundingClientRect();
        return { left, right };
      };
      const { width: w, height: h } = document.querySelector('.item.toggle').getBoundingClientRect();
      return { bar: box(document.querySelector('.menubar')), area: box(document.getElementById('desktop')),
        toggleBox: { width: w, height: h } };
    });
    assert.ok(bar.left >= area.left - 0.5 && bar.right <= area.right + 0.5,
      `${width}: the bar ${JSON.stringify(bar)} lies inside the desktop's area ${JSON.stringify(area)}`);
    assert.ok(Math.min(toggleBox.width, toggleBox.height) >= 24, `${width}: the toggle's target`);
  }
});

test('an app\'s name of 1,000 characters ends in an ellipsis in Settings and its mode chooser stays in view', { skip }, async () => {
  const name = 'Verylongname'.repeat(84).slice(0, 1000);
  const launched = await command({
    cmd: 'app', action: 'launch',
    app: { pid: 940, bundleID: 'com.long.name', name, executable: '/Applications/Long.app/Contents/MacOS/Long', items: [{ width: 22 }] },
  });
  assert.equal(launched.ok, true, JSON.stringify(launched));
  await command({ cmd: 'settings', action: 'open' });
  const settings = page.locator('.window[data-kind="settings"]');
  const row = settings.locator('.app-row[data-key="com.long.name"]');
  await row.waitFor();
  const [window, chooser] = [await settings.boundingBox(), await row.locator('select').boundingBox()];
  assert.ok(chooser.width > 40, `the chooser keeps its width: ${chooser.width}`);
  assert.ok(chooser.x + chooser.width <= window.x + window.width, 'the chooser ends inside the window');
  const label = row.locator('.app-name');
  assert.equal(await label.getAttribute('title'), name, 'the whole name in the tooltip');
  assert.equal(await row.locator('select').getAttribute('aria-label'), `Mode of ${name}`);
  assert.ok(await label.evaluate((element) => element.scrollWidth > element.clientWidth), 'the name is cut');
  await command({ cmd: 'close', title: await settingsTitle() });
  await command({ cmd: 'app', action: 'quit', pid: 940 });
  await stateIs(page, (s) => !s.apps.some((app) => app.pid === 940));
});

test('the keyboard is never dropped on the page\'s body: Quit Tuckly, Launch, an app\'s Quit, a stop', { skip }, async () => {
  // Quit Tuckly from its menu: the toggle goes, the keyboard goes to Launch.
  await toggle().focus();
  await page.keyboard.press('Control+Enter');
  await page.locator('.menu .entry', { hasText: 'Quit Tuckly' }).waitFor();
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await stateIs(page, (s) => !s.running);
  await page.waitForFunction(() => document.activeElement?.textContent === 'Launch');

  // Launch: the button it was on is disabled now; its neighbour has the keyboard.
  await page.keyboard.press('Enter');
  await stateIs(page, (s) => s.running && s.isHidden != null);
  assert.equal(await focusIsLost(page), false, 'after Launch');

  // An app's Quit in the side panel: the row goes, the next one's button has the keyboard.
  const quit = page.locator('#apps button[aria-label="Quit Tempo"]');
  await quit.focus();
  await page.keyboard.press('Enter');
  await stateIs(page, (s) => !s.apps.some((app) => app.name === 'Tempo'));
  await page.waitForFunction(() => document.activeElement !== document.body);
  assert.equal(await focusedWithin(page, '#apps'), true, 'after an app\'s Quit');
  assert.match(await page.locator('#status-words').textContent(), /^Quit Tempo\./);
  // The timeline lists what was done, as the footer said it.
  await page.locator('#timeline summary').click();
  // The section is built when its 'toggle' event comes, a task after the click.
  await page.locator('#timeline li', { hasText: /you\s*Quit Tempo\./ }).first().waitFor({ timeout: 5000 });

  // A stop: the overlay takes the keyboard and keeps it.
  await stopSimulator(simulatorProcess);
  simulatorProcess = null;
  await page.locator('#stopped').waitFor({ timeout: 15000 });
  assert.equal(await focusedWithin(page, '#stopped'), true, 'the overlay has the keyboard');
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    assert.equal(await focusedWithin(page, '#mac, #panel'), false, 'Tab stays out of what is behind it');
  }
});
