// A finger on an upright tablet, in Debian's chromium: touch events only, each touch point
// scattered as a real finger's lands, around where it aims (a spread of about 1.4 mm per
// axis, 7.4 CSS px on a tablet whose CSS pixel is 0.19 mm), from a fixed seed. Each of the
// gestures a pupil makes most must do what is meant nearly always, and a wrong edit never.
//   node --test tests/web/finger_test.mjs   (KELNO_SITE: the assembled site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, openEditor, startServer, clientOf, root } from './browser.mjs';

const TABLET = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TRIES = 60;
const SPREAD = 1.4 / 0.19; // CSS px: one standard deviation per axis
const DRAG_STEPS = 8;

// A battery and a bulb lying apart, and a loose wire to their right (logical units, y up).
const LOOSE_PARTS = [
  'KelnoData', '6 3',
  '300 -300', '700 -300', '300 -800', '700 -800', '1000 -300', '1000 -800',
  '1 2 1 0.1 0 1.5', '3 4 5 5 0 0', '5 6 0 0 0 0',
].join('\r\n') + '\r\n';
const BATTERY_PLUS = [700, -300];
const BULB_END = [700, -800];
const WIRE_TOP = [1000, -300];
const BULB_BODY = [500, -800];
// A battery, a closed switch and a bulb in a ring; the switch's body is at (1100, -300).
const SWITCH_FILE = path.join(root, 'examples', 'switch.kel');
const SWITCH_BODY = [1100, -300];

let browser;
let server;
let page;
let looseParts;
let finger; // the core's profile of a finger

before(async () => {
  let url;
  ({ server, url } = await startServer());
  browser = await launch();
  page = await openEditor(browser, url, TABLET);
  // The circuit's bytes as a file holds them, from its clipboard text, by a module of its own.
  ({ looseParts, finger } = await page.evaluate(async (text) => {
    const kelno = await window.createKelnoModule();
    const doc = new kelno.KelnoDocument();
    const pasted = doc.paste(text);
    if (!pasted.ok) throw new Error(pasted.error);
    const bytes = Array.from(doc.save());
    doc.delete();
    return { looseParts: bytes, finger: kelno.KelnoDocument.pointerProfile('touch') };
  }, LOOSE_PARTS));
});

after(async () => {
  await browser?.close();
  server?.close();
});

// mulberry32: a small seeded generator, and Box-Muller for a normal spread.
function scatter(seed) {
  let state = seed >>> 0;
  const uniform = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const normal = () => Math.sqrt(-2 * Math.log(1 - uniform())) * Math.cos(2 * Math.PI * uniform());
  return ([x, y]) => [x + SPREAD * normal(), y + SPREAD * normal()];
}

const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Opens a circuit afresh and takes a tool (opening a file chooses a tool of its own).
async function open(bytes, tool) {
  const result = await page.evaluate((b) => window.kelnoPage.openBytes(b, 'finger.kel'), bytes);
  assert.equal(result.status, 'ok', result.error);
  await tapTool(tool);
}

async function tapTool(tip) {
  const [x, y] = await page.$eval(`.tool-button[title="${tip}"]`, (button) => {
    const box = button.getBoundingClientRect();
    return [box.x + box.width / 2, box.y + box.height / 2];
  });
  await page.touchscreen.tap(x, y);
}

async function drag(from, to) {
  await page.touchscreen.touchStart(...from);
  for (let i = 1; i <= DRAG_STEPS; ++i) {
    await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / DRAG_STEPS, from[1] + ((to[1] - from[1]) * i) / DRAG_STEPS);
  }
  await page.touchscreen.touchEnd();
}

// The circuit without its selection: what an edit changes.
async function circuit() {
  const { points, elements } = await page.evaluate(() => window.kelnoPage.geometry());
  return { points, elements: elements.map(([a, b, kind]) => [a, b, kind]) };
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const at = (points, where) => points.findIndex((p) => same(p, where));
// Each element by its ends' positions, which survive the renumbering of a join.
const placed = ({ points, elements }) => elements.map(([a, b, kind]) => JSON.stringify([kind, points[a], points[b]]));

// Runs a scenario's tries and counts each outcome: 'meant', 'nothing' (the circuit as it
// was), or anything else, a wrong edit.
async function measure(t, name, seed, tryOnce) {
  const aim = scatter(seed);
  const counts = { meant: 0, nothing: 0, else: 0 };
  const wrong = [];
  for (let i = 0; i < TRIES; ++i) {
    const outcome = await tryOnce(aim);
    counts[outcome.kind] += 1;
    if (outcome.kind === 'else') wrong.push(`${i}: ${outcome.why}`);
  }
  const rate = (n) => `${((100 * n) / TRIES).toFixed(1)} %`;
  t.diagnostic(`${name}: as meant ${rate(counts.meant)}, nothing ${rate(counts.nothing)}, something else ${rate(counts.else)}`);
  assert.deepEqual(wrong, [], `${name}: something else`);
  assert.ok(counts.meant >= Math.ceil(0.95 * TRIES), `${name}: as meant ${counts.meant} of ${TRIES}`);
}

test('導線: a finger draws a wire from one end to another', async (t) => {
  await measure(t, 'wire between two ends', 1, async (aim) => {
    await open(looseParts, '導線');
    const before = await circuit();
    await drag(aim(await clientOf(page, ...BATTERY_PLUS)), aim(await clientOf(page, ...BULB_END)));
    const after = await circuit();
    if (same(after, before)) return { kind: 'nothing' };
    const added = placed(after).filter((e) => !placed(before).includes(e));
    const wire = JSON.stringify([0, BATTERY_PLUS, BULB_END]);
    const reversed = JSON.stringify([0, BULB_END, BATTERY_PLUS]);
    if (same(after.points, before.points) && after.elements.length === 4 && added.length === 1 &&
        (added[0] === wire || added[0] === reversed)) return { kind: 'meant' };
    return { kind: 'else', why: JSON.stringify(after) };
  });
});

test('選択: an end dragged onto another end joins them', async (t) => {
  await measure(t, 'end onto end', 2, async (aim) => {
    await open(looseParts, '選択');
    const before = await circuit();
    await drag(aim(await clientOf(page, ...WIRE_TOP)), aim(await clientOf(page, ...BATTERY_PLUS)));
    const after = await circuit();
    if (same(after, before)) return { kind: 'nothing' };
    // One point fewer: the wire's top is the battery's terminal now; nothing else moved.
    const expected = placed(before).map((e) => e.replace(JSON.stringify(WIRE_TOP), JSON.stringify(BATTERY_PLUS)));
    const kept = before.points.filter((p) => !same(p, WIRE_TOP));
    if (after.points.length === 5 && kept.every((p) => at(after.points, p) >= 0) && same(placed(after).sort(), expected.sort())) {
      return { kind: 'meant' };
    }
    return { kind: 'else', why: JSON.stringify(after) };
  });
});

test('選択: a component dragged by its body moves, joined to nothing', async (t) => {
  const moveBy = [100, 80]; // CSS px, right and down: clear of every other point
  await measure(t, 'component by its body', 3, async (aim) => {
    await open(looseParts, '選択');
    const before = await circuit();
    const scale = (await page.evaluate(() => window.kelnoPage.view())).scale;
    const body = await clientOf(page, ...BULB_BODY);
    const from = aim(body);
    const to = aim([body[0] + moveBy[0], body[1] + moveBy[1]]);
    await drag(from, to);
    const after = await circuit();
    if (same(after, before)) return { kind: 'nothing' };
    // The bulb's two ends moved by the same step, the finger's (up to the grid), the rest stayed.
    const [a, b] = before.elements[1];
    const step = (i) => [after.points[i][0] - before.points[i][0], after.points[i][1] - before.points[i][1]];
    const finger = [(to[0] - from[0]) / scale, -(to[1] - from[1]) / scale];
    const others = before.points.every((p, i) => i === a || i === b || same(after.points[i], p));
    if (same(after.elements, before.elements) && others && same(step(a), step(b)) &&
        Math.hypot(step(a)[0] - finger[0], step(a)[1] - finger[1]) <= 25) {
      return { kind: 'meant' };
    }
    return { kind: 'else', why: `${JSON.stringify(after)} finger ${finger}` };
  });
});

test('a double tap on a switch toggles it', async (t) => {
  const ring = Array.from(readFileSync(SWITCH_FILE));
  await measure(t, 'double tap on a switch', 4, async (aim) => {
    // A pupil's next try comes later than a double tap's time: its first tap is a tap.
    await new Promise((resolve) => setTimeout(resolve, finger.doubleTapMs));
    await open(ring, '選択');
    const before = await circuit();
    const closed = (await page.evaluate(() => window.kelnoPage.report())).currents;
    const body = await clientOf(page, ...SWITCH_BODY);
    await page.touchscreen.tap(...aim(body));
    await new Promise((resolve) => setTimeout(resolve, 60));
    await page.touchscreen.tap(...aim(body));
    const dialogs = await page.$$eval('dialog[open]', (open) => open.map((d) => d.id));
    for (const _ of dialogs) await page.keyboard.press('Escape');
    const after = await circuit();
    const currents = (await page.evaluate(() => window.kelnoPage.report())).currents;
    if (!same(after, before) || dialogs.length) return { kind: 'else', why: `${dialogs} ${JSON.stringify(after)}` };
    if (same(currents, closed)) return { kind: 'nothing' };
    if (currents.every((c) => c === 0)) return { kind: 'meant' };
    return { kind: 'else', why: `currents ${currents}` };
  });
});

test('a third tap after a double tap is a tap: the switch toggles once', async () => {
  await new Promise((resolve) => setTimeout(resolve, finger.doubleTapMs));
  await open(Array.from(readFileSync(SWITCH_FILE)), '選択');
  const body = await clientOf(page, ...SWITCH_BODY);
  for (let i = 0; i < 3; ++i) await page.touchscreen.tap(...body);
  assert.ok((await page.evaluate(() => window.kelnoPage.report())).currents.every((c) => c === 0), 'open');
});

// Pixels [r, g, b] of the view at client positions: on screen, or in the PNG picture that
// ﾌｧｲﾙ › PNG で保存 downloads (decoded by the page), with a digest of the whole picture but
// a square `except` ([x, y, half side], client px).
async function screenPixels(at) {
  return page.evaluate((spots) => {
    const canvas = document.getElementById('view');
    const box = canvas.getBoundingClientRect();
    const ctx = canvas.getContext('2d');
    return spots.map(([x, y]) => Array.from(ctx.getImageData(Math.round((x - box.left) * devicePixelRatio),
      Math.round((y - box.top) * devicePixelRatio), 1, 1).data.slice(0, 3)));
  }, at);
}

async function pngPixels(at, except) {
  return page.evaluate(async (spots, [ex, ey, reach]) => {
    // The download's link is caught as it is clicked: the picture's bytes without a file.
    const href = new Promise((resolve) => {
      const caught = (e) => {
        if (!(e.target instanceof HTMLAnchorElement && e.target.download)) return;
        e.preventDefault();
        document.removeEventListener('click', caught, true);
        resolve(e.target.href);
      };
      document.addEventListener('click', caught, true);
    });
    // The menu item's own click, not a pointer's: the finger stays the last pointer.
    document.querySelector('.menu-item[data-command="savePng"]').click();
    const bitmap = await createImageBitmap(await (await fetch(await href)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const box = document.getElementById('view').getBoundingClientRect();
    const device = (x, y) => [Math.round((x - box.left) * devicePixelRatio), Math.round((y - box.top) * devicePixelRatio)];
    const all = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const [cx, cy] = device(ex, ey);
    const r = reach * devicePixelRatio;
    let digest = 0;
    for (let i = 0; i < all.length; i += 4) {
      const x = (i / 4) % bitmap.width;
      const y = Math.floor(i / 4 / bitmap.width);
      if (Math.abs(x - cx) > r || Math.abs(y - cy) > r) digest = (Math.imul(digest, 31) + all[i] + 7 * all[i + 1] + 13 * all[i + 2]) | 0;
    }
    const pixels = spots.map(([x, y]) => Array.from(ctx.getImageData(...device(x, y), 1, 1).data.slice(0, 3)));
    return { digest, pixels };
  }, at, except);
}

const printArea = () => page.evaluate(() => {
  window.kelnoPage.preparePrint();
  return document.getElementById('print-area').innerHTML;
});
const rimGrey = ([r, g, b]) => Math.abs(r - 90) < 40 && Math.abs(g - 90) < 40 && Math.abs(b - 90) < 40;
const handleBlue = ([r, , b]) => b - r > 15;

test('the loupe and the handles are on screen only: in neither the PNG picture nor the print', async () => {
  await open(looseParts, '導線');
  const from = await clientOf(page, ...BATTERY_PLUS);
  const to = await clientOf(page, ...BULB_END);
  const halfway = [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2];
  // About 110 CSS px across, its centre 130 px above the dragged end, which is under the
  // finger here: no end is within a release's reach of it.
  const rim = Array.from({ length: 24 }, (_, i) => [halfway[0] + 55 * Math.cos((i * Math.PI) / 12), halfway[1] - 130 + 55 * Math.sin((i * Math.PI) / 12)]);
  const handle = (await clientOf(page, 300, -800)).map((v, i) => v + (i ? -5 : 5)); // beside the bulb's far end
  const spots = [...rim, handle];

  const empty = [halfway[0] + 200, halfway[1] + 400];
  await page.mouse.move(...empty); // a mouse over the view: no handles
  await frame();
  const plain = await pngPixels(spots, [0, 0, 0]);
  const pressed = [...from, 20];
  const plainBesidePressed = await pngPixels(spots, pressed);
  const plainPrint = await printArea();
  assert.ok(!handleBlue((await screenPixels([handle]))[0]), 'no handles after a mouse');

  // After a finger's tap (on empty space: no edit), the handles are on screen only.
  const before = await circuit();
  await page.touchscreen.tap(...empty);
  await frame();
  assert.deepEqual(await circuit(), before);
  assert.ok(handleBlue((await screenPixels([handle]))[0]), 'handles after a finger');
  assert.equal((await pngPixels(spots, [0, 0, 0])).digest, plain.digest, 'the PNG picture is the same as after a mouse');
  assert.equal(await printArea(), plainPrint, 'the print is the same as after a mouse');

  // While it drags, the loupe too. The end pressed is marked by the circuit's own drawing,
  // as in every picture: that square is left out of the comparison.
  await page.touchscreen.touchStart(...from);
  assert.equal(await page.$eval('#prompt', (pane) => pane.textContent), 'この点から導線を引きます', 'said as the finger lands');
  for (let i = 1; i <= DRAG_STEPS / 2; ++i) {
    await page.touchscreen.touchMove(from[0] + ((halfway[0] - from[0]) * i) / (DRAG_STEPS / 2), from[1] + ((halfway[1] - from[1]) * i) / (DRAG_STEPS / 2));
  }
  await frame();
  const screen = await screenPixels(spots);
  assert.ok(screen.slice(0, rim.length).filter(rimGrey).length >= 20, `the loupe's rim: ${JSON.stringify(screen.slice(0, rim.length))}`);
  assert.ok(handleBlue(screen[rim.length]), `a handle: ${screen[rim.length]}`);
  const dragging = await pngPixels(spots, pressed);
  assert.equal(dragging.digest, plainBesidePressed.digest, 'the PNG picture is the same as after a mouse');
  assert.equal(dragging.pixels.filter(rimGrey).length, 0, 'no rim in the picture');
  const print = await printArea();
  const count = (text, what) => text.split(what).length - 1;
  assert.equal(count(print, '<ellipse'), count(plainPrint, '<ellipse'), 'no handle in the print');
  assert.equal(count(print, 'rgb(90,90,90)'), 0, 'no rim in the print');
  await page.touchscreen.touchEnd();

  await frame();
  assert.equal((await screenPixels(rim)).filter(rimGrey).length, 0, 'the loupe goes with the finger');
  assert.ok(handleBlue((await screenPixels([handle]))[0]), 'the handles stay after the finger');
  await page.mouse.move(halfway[0] + 200, halfway[1] + 400);
  await frame();
  assert.ok(!handleBlue((await screenPixels([handle]))[0]), 'a mouse takes them away');
});
