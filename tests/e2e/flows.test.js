// The flows a person goes through on the simulator page, in order, on one running simulator
// that started with a fresh disk: each test leaves Tuckly where the next one picks it up.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  accessibilityProblems, alertButton, barItem, barPicturesShown, command, focused, openBrowser,
  rowPictureShown, screenshot, state, toggle, waitForState,
} from './harness.js';

const kDriftbox = 'com.driftbox.client';  // set to "toggled" below
const kPastel = 'app.pastel.clipboard';    // set to "always" below

let browser;
let page;

before(async () => {
  browser = await openBrowser();
  page = browser.page;
});

after(async () => {
  assert.deepEqual(browser.errors, [], 'the page ran without script errors');
  await browser.close();
});

async function openMenuAndChoose(title) {
  await toggle(page).click({ modifiers: ['Control'] });
  const entry = page.locator('.menu .entry', { hasText: title });
  await entry.waitFor();
  await entry.click();
}

test('first launch shows the Welcome window, which closes from its title bar', async () => {
  const welcome = page.locator('.window[data-kind="welcome"]');
  await welcome.waitFor();
  await screenshot(page, 'welcome');
  await welcome.locator('.titlebar .close').click();
  await welcome.waitFor({ state: 'detached' });
  const current = await state();
  assert.equal(current.defaults.didShowWelcome, true);
});

test('a first visit points at the toggle once; the toggle shows its symbol and the state is said in words', async () => {
  const hint = page.locator('#toggle-hint');
  await hint.waitFor();
  // Nothing is set to hide yet: the words name Settings, the step that works.
  assert.match(await hint.textContent(), /This is Tuckly\. Nothing hides yet: control-click it and choose “Settings…”/);
  const current = await state();
  assert.equal(await toggle(page).getAttribute('data-symbol'), current.toggle.symbol);
  assert.equal(await toggle(page).locator('svg.toggle-symbol').count(), 1, 'the toggle draws its symbol');
  assert.equal(await page.locator('.menubar .item:not(.toggle) svg').count(), 0, 'no other item looks like it');
  assert.match(await page.locator('#state-line').textContent(), /^Nothing is set to hide yet/);
  await screenshot(page, 'toggle-hint');

  await page.locator('#toggle-hint-close').click();
  await hint.waitFor({ state: 'hidden' });
  await page.reload();
  await page.waitForSelector('#connection[data-state="open"]');
  await page.waitForFunction(() => window.tucklyState?.() != null);
  await toggle(page).waitFor();
  assert.equal(await hint.isHidden(), true, 'a dismissed hint stays away');
});

test('the side panel names and explains each fault in words and starts with the timeline folded', async () => {
  const { faults } = await state();
  // A folded section holds only its title; opening it builds the rest at once.
  const section = page.locator('#faults');
  assert.equal(await section.locator('.fault').count(), 0);
  await section.locator('summary').click();
  // An identifier shows as one word with a capital inside it ("renameFails", "missingClass").
  const identifier = /\b[a-z]+[A-Z]\w*/;
  for (const name of Object.keys(faults)) {
    const fault = section.locator(`.fault[data-fault="${name}"]`);
    const words = await fault.locator('.fault-words').textContent();
    assert.ok(words.length > 20, `the fault ${name} is explained`);
    const label = await fault.locator('label').evaluate((element) => [...element.childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.textContent).join('').trim());
    assert.doesNotMatch(label, identifier, `the fault ${name} is named in words`);
    for (const option of await fault.locator('option').allTextContents()) {
      assert.doesNotMatch(option, identifier, `the fault ${name}'s choice “${option}” is in words`);
    }
  }
  await section.locator('.fault[data-fault="restriction"] select').selectOption('missingClass');
  await page.waitForFunction(() => document.getElementById('status-words').textContent
    === 'Set the fault “Hiding framework” to “Present, without its class”.');
  await section.locator('.fault[data-fault="restriction"] select').selectOption('available');
  await section.locator('.fault[data-fault="pressFails"] input').check();
  await page.waitForFunction(() => document.getElementById('status-words').textContent
    === 'Turned the fault “Press from the row fails” on.');
  await section.locator('.fault[data-fault="pressFails"] input').uncheck();
  await section.locator('summary').click();
  assert.equal(await page.locator('#timeline').evaluate((details) => details.open), false);
  assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem');
});

test('choosing modes in Settings stores them', async () => {
  await openMenuAndChoose('Settings…');
  const settings = page.locator('.window[data-kind="settings"]');
  await settings.waitFor();
  await settings.locator(`.app-row[data-key="${kDriftbox}"] select`).selectOption('toggled');
  await waitForState(page, (s, key) => s.defaults.itemModes?.[key] === 'toggled', kDriftbox);
  await settings.locator(`.app-row[data-key="${kPastel}"] select`).selectOption('always');
  await waitForState(page, (s, key) => s.defaults.itemModes?.[key] === 'always', kPastel);
  await screenshot(page, 'settings-modes');
  await settings.locator('.titlebar .close').click();
  await settings.waitFor({ state: 'detached' });
});

test('windows open staggered, come to the front when clicked, drag by their title bar, and a click on one closes a menu', async () => {
  await openMenuAndChoose('Settings…');
  await openMenuAndChoose('How to Use…');
  const settings = page.locator('.window[data-kind="settings"]');
  const welcome = page.locator('.window[data-kind="welcome"]');
  await settings.waitFor();
  await welcome.waitFor();
  const [first, second] = [await settings.boundingBox(), await welcome.boundingBox()];
  assert.ok(first.x !== second.x || first.y !== second.y, 'the second window opens beside the first');

  const zIndex = (locator) => locator.evaluate((element) => Number(element.style.zIndex));
  // A point of the Settings window's body that the other window does not cover (its margin).
  const body = settings.locator('.window-body');
  const corner = async () => {
    const box = await body.boundingBox();
    return { x: box.width - 6, y: box.height - 6 };
  };
  await body.click({ position: await corner() });
  assert.ok(await zIndex(settings) > await zIndex(welcome), 'the clicked window comes to the front');

  const title = settings.locator('.titlebar span');
  const before = await settings.boundingBox();
  const grip = await title.boundingBox();
  await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
  await page.mouse.down();
  await page.mouse.move(grip.x + grip.width / 2 + 60, grip.y + grip.height / 2 + 40, { steps: 4 });
  await page.mouse.up();
  const after = await settings.boundingBox();
  assert.ok(Math.abs(after.x - before.x - 60) < 2 && Math.abs(after.y - before.y - 40) < 2,
    'the window follows its title bar');

  await toggle(page).click({ modifiers: ['Control'] });
  await page.locator('.menu[role="menu"] .entry').first().waitFor();
  await body.click({ position: await corner() });
  await waitForState(page, (s) => s.menus.length === 0);
  assert.doesNotMatch(await page.locator('#status-line').textContent(), /^Nothing happened/);

  for (const window of [settings, welcome]) {
    await window.locator('.titlebar .close').click();
    await window.waitFor({ state: 'detached' });
  }
});

// The bar's picture on the page: its URL and its size in pixels.
function barPicture(screen = 0) {
  return page.locator(`.menubar[data-screen="${screen}"] img.bar-picture`).evaluate((image) => ({
    url: image.dataset.shown, width: image.naturalWidth, height: image.naturalHeight,
  }));
}

test('left-click hides the chosen items and shows them again', async () => {
  await barPicturesShown(page);
  const before = await barPicture();
  const [screen] = (await state()).screens;
  assert.deepEqual([before.width, before.height],
    [screen.frame[2] * screen.scale, screen.menuBarHeight * screen.scale],
    'the bar is the simulated bar\'s pixels at the screen\'s scale');

  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === true && s.restriction.active);
  await barItem(page, kDriftbox).waitFor({ state: 'detached' });
  await barItem(page, kPastel).waitFor({ state: 'detached' });
  assert.ok(!(await state()).restriction.allowedBundleIDs.includes(kDriftbox));
  await screenshot(page, 'left-click-hidden');
  assert.notEqual((await barPicture()).url, before.url, 'the bar was drawn again once hidden');

  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false);
  await barItem(page, kDriftbox).waitFor();
  assert.equal(await barItem(page, kPastel).count(), 0, 'an always-hidden app stays hidden');
});

test('a bar picture that did not come is asked for again with the next state', async () => {
  await barPicturesShown(page);
  const pictures = '**/menubar.png*';
  await page.route(pictures, (route) => route.abort());
  const failed = page.waitForEvent('requestfailed', (request) => request.url().includes('/menubar.png'));
  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === true);
  await failed;
  await page.unroute(pictures);

  // A window that opens changes the state and nothing on the bar.
  await command({ cmd: 'settings', action: 'open' });
  await waitForState(page, (s) => s.windows.some((w) => w.visible && w.kind === 'settings'));
  await barPicturesShown(page);

  await command({ cmd: 'close', title: (await state()).windows.find((w) => w.kind === 'settings').title });
  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false && !s.windows.some((w) => w.visible));
});

test('the toggle\'s symbol follows the state; the inventory says why each item is off the bar', async () => {
  const shownSymbol = (await state()).toggle.symbol;
  await toggle(page).click();
  // The system takes a moment to take the items off the bar once the hiding is in force.
  await waitForState(page, (s, key) => s.isHidden === true && s.restriction.active
    && !s.menubar.some((item) => item.key === key), kDriftbox);
  const current = await state();
  assert.notEqual(current.toggle.symbol, shownSymbol, 'the icon changes between hidden and shown');
  await page.waitForFunction((symbol) => document.querySelector('.item.toggle')?.dataset.symbol === symbol,
    current.toggle.symbol);
  assert.match(await page.locator('#state-line').textContent(), /^Items are hidden/);
  assert.match(await page.locator('#status-line').textContent(), /^Clicked Tuckly’s toggle\./,
    'the footer says what happened');

  const keyOf = (name) => current.apps.find((app) => app.name === name).key;
  const cases = [
    [kPastel, /^Always hidden/],
    [kDriftbox, /^Hidden with the button/],
    [keyOf('Quiet Hours'), /^Not in \/Applications/],
    ['process:syncbeacon', /^No bundle identifier/],
  ];
  for (const [key, reason] of cases) {
    const row = page.locator(`table.inventory tr[data-key="${key}"]`);
    assert.match(await row.getAttribute('title'), reason, key);
  }
  await page.locator('#inventory').scrollIntoViewIfNeeded();
  await page.locator(`table.inventory tr[data-key="${kPastel}"]`).hover();
  await screenshot(page, 'inventory-reasons');
  await page.locator('#tuckly').scrollIntoViewIfNeeded();

  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false);
  await page.waitForFunction((symbol) => document.querySelector('.item.toggle')?.dataset.symbol === symbol,
    shownSymbol);
});

test('while the auto-hide is armed the state line counts down, and the items hide by themselves', async () => {
  const setAutoHide = async (seconds) => {
    await openMenuAndChoose('Settings…');
    const settings = page.locator('.window[data-kind="settings"]');
    await settings.locator('select[aria-label="Auto-hide after"]').selectOption(String(seconds));
    await waitForState(page, (s, value) => (s.defaults.autoHideSeconds ?? 0) === value, seconds);
    await settings.locator('.titlebar .close').click();
    await settings.waitFor({ state: 'detached' });
  };
  await setAutoHide(5);
  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === true);
  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false && s.autoHideAt != null);
  const line = page.locator('#state-line');
  await page.waitForFunction(() => Number(document.getElementById('state-line').dataset.countdown) > 0);
  assert.match(await line.textContent(), /They hide by themselves in [1-5] seconds?\./);
  await screenshot(page, 'auto-hide-countdown');
  await waitForState(page, (s) => s.isHidden === true && s.autoHideAt == null);
  await page.waitForFunction(() => /^Items are hidden/.test(document.getElementById('state-line').textContent));

  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false);
  await setAutoHide(0);
  await waitForState(page, (s) => s.autoHideAt == null);
});

test('option-click shows everything, and again goes back to hiding', async () => {
  // The on-screen option key, as on a touch screen.
  await page.locator('[data-modifier="option"]').click();
  await toggle(page).click();
  await waitForState(page, (s) => s.showingAll === true);
  await barItem(page, kPastel).waitFor();
  await screenshot(page, 'option-click-everything');

  await toggle(page).click({ modifiers: ['Alt'] });
  await waitForState(page, (s) => s.showingAll === false && s.isHidden === true);
  await barItem(page, kPastel).waitFor({ state: 'detached' });
  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false);
});

test('control-click opens the menu, whose first entry hides', async () => {
  await toggle(page).click({ modifiers: ['Control'] });
  const menu = page.locator('.menu[role="menu"]');
  await menu.waitFor();
  const entries = await menu.locator('.entry').allTextContents();
  assert.deepEqual(entries, ['Hide Items', 'Show Everything', 'Settings…', 'How to Use…',
    'Uninstall Tuckly…', 'Quit Tuckly']);
  await screenshot(page, 'control-click-menu');
  await menu.locator('.entry', { hasText: 'Hide Items' }).click();
  await waitForState(page, (s) => s.isHidden === true);
  await barItem(page, kDriftbox).waitFor({ state: 'detached' });
  await toggle(page).click();
  await waitForState(page, (s) => s.isHidden === false);
});

test('the toggle, the bar\'s items and the menus work from the keyboard, and focus survives updates', async () => {
  await toggle(page).focus();
  await page.keyboard.press('Enter');
  await waitForState(page, (s) => s.isHidden === true);
  await barItem(page, kDriftbox).waitFor({ state: 'detached' });
  assert.match((await focused(page)).className, /toggle/, 'the toggle keeps the focus through the update');
  await page.keyboard.press('Enter');
  await waitForState(page, (s) => s.isHidden === false);

  // The on-screen control key, then Enter: the menu opens with its first entry focused.
  await page.locator('[data-modifier="control"]').click();
  await toggle(page).focus();
  await page.keyboard.press('Enter');
  await page.locator('.menu[role="menu"] .entry').first().waitFor();
  await page.waitForFunction(() => document.activeElement?.textContent === 'Hide Items');
  await page.keyboard.press('ArrowDown');
  assert.equal((await focused(page)).text, 'Show Everything');
  assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem with the menu open');
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => !s.menus.some((menu) => menu.entries));
  await page.waitForFunction(() => document.activeElement?.classList.contains('toggle'));

  // Shift+F10 is a right-click: the second row; a click on the desktop closes it.
  await page.keyboard.press('Shift+F10');
  await waitForState(page, (s) => s.row?.visible === true);
  await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
  await waitForState(page, (s) => !s.row.visible);
  await toggle(page).focus();
  await page.keyboard.press('Enter');
  await waitForState(page, (s) => s.isHidden === false);

  // Another app's item: Enter presses it, its menu takes the focus, Esc closes it.
  await barItem(page, kDriftbox).focus();
  await page.keyboard.press('Enter');
  const menu = page.locator(`.menu.app-menu[data-key="${kDriftbox}"]`);
  await menu.waitFor();
  await page.waitForFunction(() => document.activeElement?.closest('.app-menu') != null);
  assert.deepEqual(await menu.locator('.entry').allTextContents(),
    ['Open Driftbox', 'Driftbox Settings…', 'Quit Driftbox']);
  await page.keyboard.press('Escape');
  await menu.waitFor({ state: 'detached' });
});

test('a click on another app\'s item opens its menu, named for the app, under the item', async () => {
  await barItem(page, kDriftbox).click();
  const menu = page.locator(`.menu.app-menu[data-key="${kDriftbox}"]`);
  await menu.waitFor();
  const current = await state();
  const name = current.apps.find((app) => app.key === kDriftbox).name;
  assert.equal(current.menus.find((each) => each.key === kDriftbox).app, name);
  assert.equal(await menu.locator('.menu-title').textContent(), name);
  await screenshot(page, 'app-menu');
  // A click away from it closes it, as on the Mac.
  await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
  await menu.waitFor({ state: 'detached' });
});

test('right-click opens the second row with pictures; a pick opens the item\'s menu and a click elsewhere hides it again', async () => {
  // Tuckly photographs the items it may hide while they are visible, and keeps a picture once a
  // second scan confirms the item stayed put: the side panel shows it from the store.
  await waitForState(page, (s, key) => s.isHidden === false && s.glyphs?.apps?.[key]?.length > 0,
    kDriftbox);
  await page.waitForFunction((key) => [...document.querySelectorAll(`#glyphs tr[data-key="${key}"] img.glyph`)]
    .some((image) => image.complete && image.naturalWidth > 0), kDriftbox, { timeout: 15000 });

  await toggle(page).click({ button: 'right' });
  await waitForState(page, (s) => s.isHidden === true && s.row?.visible === true);
  const row = page.locator('.row-panel');
  await row.waitFor();
  await rowPictureShown(page);
  const { row: shown, screens: [screen] } = await state();
  const controls = shown.buttons.filter((button) => button.kind === 'control');
  assert.deepEqual(controls.map((button) => button.tooltip),
    ['Show everything', 'Settings…', 'Quit Tuckly']);
  const driftbox = shown.buttons.find((button) => button.kind === 'item' && button.tooltip === 'Driftbox');
  assert.ok(driftbox?.imageSize, 'Driftbox shows the picture taken while it was visible');
  const picture = await row.locator('img.row-picture').evaluate((image) => [image.naturalWidth, image.naturalHeight]);
  assert.deepEqual(picture, [shown.frame[2] * screen.scale, shown.frame[3] * screen.scale],
    'the row is the app\'s panel drawn at the display\'s scale');
  // The side panel's view of the store, beside the row that shows its pictures.
  await page.locator('#glyphs').scrollIntoViewIfNeeded();
  await screenshot(page, 'row');
  await page.locator('#tuckly').scrollIntoViewIfNeeded();

  // A pick brings the item back for a moment and presses it once it is back: the first press
  // lands and its menu opens under it, on the bar.
  const { time: pickedAt } = await state();
  await row.locator('.row-button.item[title="Driftbox"]').click();
  await waitForState(page, (s, key) => !s.row.visible && s.temporarilyShown === key, kDriftbox);
  const menu = page.locator(`.menu.app-menu[data-key="${kDriftbox}"]`);
  await menu.waitFor();
  await barItem(page, kDriftbox).waitFor();
  const picked = await state();
  assert.equal(picked.presses.filter((press) => press.key === kDriftbox && press.time >= pickedAt).length, 1,
    'one press, the first');
  const opened = picked.menus.find((each) => each.key === kDriftbox);
  const item = picked.menubar.find((each) => each.key === kDriftbox);
  assert.ok(opened.frame[1] >= 0 && Math.abs(opened.frame[0] - item.x) < 1, 'the menu is under the item on the bar');

  // The clicks of the pick's first 0.6 s belong to it; a later click on the desktop ends the
  // reveal, and the item is hidden again.
  await page.waitForTimeout(800);
  await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
  await waitForState(page, (s) => s.temporarilyShown == null && s.isHidden === true);
  await barItem(page, kDriftbox).waitFor({ state: 'detached' });
  await menu.waitFor({ state: 'detached' });
});

test('from the keyboard the second row searches: three letters and Enter open the app\'s menu, Escape closes it and the toggle has the keyboard again', async () => {
  await waitForState(page, (s) => s.isHidden === true && !s.row.visible && s.temporarilyShown == null);
  await toggle(page).focus();
  await page.keyboard.press('ArrowDown');
  await waitForState(page, (s) => s.row?.visible === true && s.row.key === true);
  const search = page.locator('.row-panel .row-search');
  await search.waitFor();
  await page.waitForFunction(() => document.activeElement?.classList.contains('row-search'));
  assert.equal(await search.getAttribute('aria-label'), 'Search hidden items');
  assert.match(await page.locator('.row-panel').getAttribute('aria-label'), /^Hidden items, \d+ shown$/);
  assert.deepEqual(await accessibilityProblems(page), [], 'the row with its search field');

  const { time: typedAt } = await state();
  await page.keyboard.type('Dri');
  await waitForState(page, (s) => s.row.search?.text === 'Dri');
  await page.waitForFunction(() => document.getElementById('status-words').textContent
    .startsWith('Typed “i” in the second row’s search.'));
  const filtered = (await state()).row;
  const items = filtered.buttons.filter((button) => button.kind === 'item');
  assert.deepEqual(items.map((button) => button.tooltip), ['Driftbox'], 'only Driftbox matches');
  assert.equal(filtered.label, 'Hidden items, 1 shown');
  await page.keyboard.press('ArrowRight');
  await waitForState(page, (s) => s.row.buttons.some((button) => button.highlighted));
  assert.equal(await page.locator('.row-button.item[aria-current="true"]').getAttribute('title'), 'Driftbox');
  assert.deepEqual(await accessibilityProblems(page), [], 'a filtered row with a selection');

  await page.keyboard.press('Enter');
  await waitForState(page, (s, key) => !s.row.visible && s.temporarilyShown === key, kDriftbox);
  await page.locator(`.menu.app-menu[data-key="${kDriftbox}"]`).waitFor();
  const picked = await state();
  assert.equal(picked.presses.filter((press) => press.key === kDriftbox && press.time >= typedAt).length, 1);
  await page.waitForTimeout(800);
  await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
  await waitForState(page, (s) => s.temporarilyShown == null && s.isHidden === true);

  // Escape clears the search first, then closes the row; the keyboard is back on the toggle.
  await toggle(page).focus();
  await page.keyboard.press('ArrowDown');
  await waitForState(page, (s) => s.row?.visible === true && s.row.key === true);
  await page.waitForFunction(() => document.activeElement?.classList.contains('row-search'));
  await page.keyboard.type('zz');
  await waitForState(page, (s) => s.row.search?.text === 'zz');
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.row.visible && s.row.search?.text === '');
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => !s.row.visible);
  await page.waitForFunction(() => document.activeElement?.classList.contains('toggle'));
});

test('the desktop is readable from 1024 × 700 to a large screen: the panel folds, the zoom keeps the toggle large', async (t) => {
  // The desktop reaches the bottom of its area or both its sides (8 pixels of padding on each
  // side), whichever comes first.
  const desktopFills = () => page.evaluate(() => {
    const desktop = document.getElementById('desktop');
    const { width, height } = desktop.querySelector('.surface-holder').getBoundingClientRect();
    return height + 16 >= desktop.clientHeight - 1 || width + 16 >= desktop.clientWidth - 1;
  });
  const toggleSize = async () => {
    const box = await toggle(page).boundingBox();
    return Math.min(box.width, box.height);
  };
  t.after(() => page.setViewportSize({ width: 1512, height: 982 }));
  for (const [width, height, folded] of [[1024, 700, true], [1440, 900, false]]) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction((fold) => document.body.classList.contains('panel-folded') === fold, folded);
    assert.equal(await page.locator('#panel').isVisible(), !folded, `${width} × ${height}: the side panel`);
    assert.ok(await toggleSize() >= 24, `${width} × ${height}: the toggle is at least 24 pixels`);
    assert.ok(await desktopFills(), `${width} × ${height}: the desktop fills its area's height or width`);
    assert.ok(await toggle(page).isVisible(), 'the toggle is in view');
    await screenshot(page, `page-${width}x${height}`);
  }

  await page.locator('#zoom').selectOption('right');
  assert.ok(await toggleSize() >= 24);
  const inView = await page.evaluate(() => {
    const box = document.querySelector('.item.toggle').getBoundingClientRect();
    const area = document.getElementById('desktop').getBoundingClientRect();
    return box.left >= area.left && box.right <= area.right;
  });
  assert.ok(inView, 'fitting the bar\'s right half keeps the toggle in view');
  await page.locator('#zoom').selectOption('height');

  await page.locator('#panel-button').click();
  await page.locator('#panel').waitFor({ state: 'hidden' });
  await page.locator('#panel-button').click();
  await page.locator('#panel').waitFor();
  await page.setViewportSize({ width: 1512, height: 982 });
});

test('a Control Center switch puts its system item on the bar and takes it off, and Tuckly sees it', async () => {
  const displays = 'system-item:displays';
  // Tuckly scans the bar every 3 seconds while its items are shown.
  if ((await state()).isHidden) {
    await toggle(page).click();
    await waitForState(page, (s) => s.isHidden === false);
  }
  const section = page.locator('#controlcenter');
  await section.locator('summary').click();
  const shown = section.locator('input[aria-label="Display in the menu bar"]');
  assert.equal(await shown.isChecked(), false);
  await shown.check();
  await barItem(page, displays).waitFor();
  assert.equal(await page.locator('#status-words').textContent(), 'Put Display in the menu bar.');
  // Tuckly reads the preference and the agent's items at its next scan, as on a Mac.
  await waitForState(page, (s, key) => s.inventory?.some((app) => app.key === key), displays);
  await screenshot(page, 'control-center-switch');

  await shown.uncheck();
  await barItem(page, displays).waitFor({ state: 'detached' });
  await waitForState(page, (s, key) => !s.inventory?.some((app) => app.key === key), displays);
  await section.locator('summary').click();
});

test('"Allow…" in Settings shows the system\'s prompt; the permission follows the answer, and Tuckly sees it at "Recheck"', async () => {
  const switches = page.locator('#permissions');
  await switches.locator('summary').click();
  // One after the other: the state that follows the first switch would put the second back.
  for (const [name, key] of [['Accessibility', 'accessibility'], ['Screen Recording', 'screenRecording']]) {
    await switches.locator(`input[aria-label="${name}"]`).uncheck();
    await waitForState(page, (s, permission) => !s.permissions[permission], key);
  }
  await waitForState(page, (s) => !s.permissions.accessibility && !s.permissions.screenRecording);
  await openMenuAndChoose('Settings…');
  const settings = page.locator('.window[data-kind="settings"]');
  await settings.waitFor();
  const row = (text) => settings.locator('.permission-row', { hasText: text });
  const prompt = (permission) => page.locator(`.system-prompt[data-permission="${permission}"]`);
  const answer = async (permission, button) => {
    await prompt(permission).locator('button', { hasText: button }).click();
    await prompt(permission).waitFor({ state: 'detached' });
  };

  const accessibility = row('Accessibility permission');
  await accessibility.locator('button', { hasText: 'Allow…' }).click();
  await prompt('accessibility').waitFor();
  assert.match(await prompt('accessibility').textContent(), /would like to control this computer/);
  await screenshot(page, 'permission-prompt');
  await answer('accessibility', 'Deny');
  await waitForState(page, (s) => s.prompts.at(-1).answer === 'Deny' && !s.permissions.accessibility);

  await accessibility.locator('button', { hasText: 'Allow…' }).click();
  await answer('accessibility', 'Open System Settings');
  await waitForState(page, (s) => s.permissions.accessibility);
  assert.equal(await accessibility.count(), 1, 'Tuckly has not checked again yet');
  await accessibility.locator('button', { hasText: 'Recheck' }).click();
  await accessibility.waitFor({ state: 'detached' });

  const screenRecording = row('Screen Recording permission');
  await screenRecording.locator('button', { hasText: 'Allow…' }).click();
  await answer('screenRecording', 'Open System Settings');
  await waitForState(page, (s) => s.permissions.screenRecording);
  await screenRecording.locator('button', { hasText: 'Recheck' }).click();
  await screenRecording.waitFor({ state: 'detached' });

  await settings.locator('.titlebar .close').click();
  await settings.waitFor({ state: 'detached' });
  await switches.locator('summary').click();
});

test('run from outside /Applications, Tuckly offers to move itself and relaunches there', async () => {
  await page.locator('button', { hasText: 'Out to ~/Downloads' }).click();
  await page.locator('button', { hasText: 'Quit and launch again' }).click();
  await waitForState(page, (s) => s.running && s.bundlePath.endsWith('/Downloads/Tuckly.app'));
  const move = alertButton(page, 'Move and Relaunch');
  await move.waitFor();
  await screenshot(page, 'move-prompt');
  await move.click();
  await waitForState(page, (s) => s.running && s.bundlePath === '/Applications/Tuckly.app');
});

test('uninstall asks once, with Cancel as the default, gives back the menu bar and removes the app', async () => {
  // The alert takes the keyboard on its default button, Cancel: Return cancels, and so does
  // Esc; "Uninstall" takes a deliberate click.
  for (const key of ['Enter', 'Escape']) {
    await openMenuAndChoose('Uninstall Tuckly…');
    await alertButton(page, 'Uninstall').waitFor();
    await page.waitForFunction(() => document.activeElement?.textContent === 'Cancel');
    assert.equal(await page.locator('.alert button.default').textContent(), 'Cancel');
    assert.deepEqual(await accessibilityProblems(page), [], 'no serious accessibility problem with the alert open');
    await page.keyboard.press(key);
    await waitForState(page, (s) => !s.alerts.at(-1).open && s.alerts.at(-1).answer === 'Cancel' && s.running);
  }

  await openMenuAndChoose('Uninstall Tuckly…');
  const confirm = alertButton(page, 'Uninstall');
  await confirm.waitFor();
  await screenshot(page, 'uninstall-confirm');
  await confirm.click();
  await waitForState(page, (s) => s.running === false && !s.restriction.active);
  await barItem(page, kPastel).waitFor();
  await page.waitForFunction(() => !window.tucklyState().files['/Applications'].includes('Tuckly.app'),
    null, { timeout: 15000 });
});

test('after an uninstall the side panel follows the cleanup shell by itself, and Launch says it reinstalls', async () => {
  // No command from here on: what changes now, the simulator publishes by itself.
  await waitForState(page, (s) => s.processes.at(-1)?.executable === '/bin/sh' && s.processes.at(-1).exited);
  await waitForState(page, (s) => {
    const preferences = Object.keys(s.files).find((folder) => folder.endsWith('/Library/Preferences'));
    return !s.files[preferences].includes(`${s.bundleID}.plist`);
  });
  const launch = page.locator('#tuckly button', { hasText: 'Reinstall and launch' });
  await launch.waitFor();
  // The confirmation's button and then the toggle went: the keyboard went to the next step.
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Reinstall and launch');
  assert.match(await launch.getAttribute('title'), /no longer at \/Applications\/Tuckly\.app: launching puts a fresh copy there/);
  await page.waitForFunction(() => /^Tuckly is not installed any more/.test(document.getElementById('state-line').textContent));
  // Nothing runs from /Applications any more, and there is nothing to quit.
  assert.match(await page.locator('#tuckly-bundle').textContent(), /is in the Trash/);
  assert.equal(await page.locator('#tuckly button', { hasText: 'Quit and launch again' }).isDisabled(), true);
  await page.locator('#files summary').click();
  await page.locator('#files').scrollIntoViewIfNeeded();
  await screenshot(page, 'after-uninstall');
});
