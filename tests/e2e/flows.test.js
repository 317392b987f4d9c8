// The flows a person goes through on the simulator page, in order, on one running simulator
// that started with a fresh disk: each test leaves Tuckly where the next one picks it up.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  alertButton, barItem, barPicturesShown, openBrowser, rowPictureShown, screenshot, state, toggle,
  waitForState,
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

  // A pick brings the item back for a moment and presses it: its menu opens under it.
  await row.locator('.row-button.item[title="Driftbox"]').click();
  await waitForState(page, (s, key) => !s.row.visible && s.temporarilyShown === key, kDriftbox);
  const menu = page.locator(`.menu.app-menu[data-key="${kDriftbox}"]`);
  await menu.waitFor();
  await barItem(page, kDriftbox).waitFor();

  // The clicks of the pick's first 0.6 s belong to it; a later click on the desktop ends the
  // reveal, and the item is hidden again.
  await page.waitForTimeout(800);
  await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
  await waitForState(page, (s) => s.temporarilyShown == null && s.isHidden === true);
  await barItem(page, kDriftbox).waitFor({ state: 'detached' });
  await menu.waitFor({ state: 'detached' });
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

test('uninstall asks once, gives back the menu bar and removes the app', async () => {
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
