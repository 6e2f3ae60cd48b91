// What is drawn over the circuit on screen only, never in prints or pictures: what a press
// would do, and the rubber wire and rectangle of a gesture.
import type { Overlay, PressPreview } from '../../src/web/kelno.js';

type Ctx = CanvasRenderingContext2D;

// What a press under the mouse would do, as the desktop shows it: the point ringed, the
// link a pull would take off drawn thick, and while dragging the point a release joins.
export function drawPressFeedback(ctx: Ctx, preview: PressPreview, pixelsPerUnit: number): void {
  const { point, link, target } = preview;
  if (!point && !link && !target) return;
  const k = pixelsPerUnit;
  const at = (x: number, y: number): [number, number] => [x * k, -y * k];
  const ring = 16; // CSS pixels, a little outside the grab tolerance of 14
  ctx.save();
  if (link) {
    ctx.strokeStyle = 'rgba(255, 140, 0, 0.67)';
    ctx.lineWidth = 6;
    ctx.lineCap = 'round';
    ctx.beginPath();
    ctx.moveTo(...at(link[0], link[1]));
    ctx.lineTo(...at(link[2], link[3]));
    ctx.stroke();
  }
  for (const [where, colour, width] of [[point, 'rgb(230, 110, 0)', 2], [target, 'rgb(0, 150, 0)', 3]] as const) {
    if (!where) continue;
    ctx.strokeStyle = colour;
    ctx.lineWidth = width;
    ctx.beginPath();
    ctx.arc(...at(where[0], where[1]), ring, 0, 2 * Math.PI);
    ctx.stroke();
  }
  ctx.restore();
}

// The rubber wire and rectangle of a gesture, one device pixel wide.
export function drawGesture(ctx: Ctx, overlay: Overlay, pixelsPerUnit: number, dpr: number): void {
  const { wire, band } = overlay;
  if (!wire && !band) return;
  const k = pixelsPerUnit;
  const hair = 1 / dpr;
  const at = (x: number, y: number): [number, number] => [Math.round(x * k) + hair / 2, Math.round(-y * k) + hair / 2];
  ctx.save();
  ctx.strokeStyle = '#000';
  ctx.lineWidth = hair;
  if (wire) {
    ctx.beginPath();
    ctx.moveTo(...at(wire[0], wire[1]));
    ctx.lineTo(...at(wire[2], wire[3]));
    ctx.stroke();
  }
  if (band) {
    const [x1, y1] = at(band[0], band[1]);
    const [x2, y2] = at(band[2], band[3]);
    ctx.setLineDash([2, 2]);
    ctx.strokeRect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1), Math.abs(y2 - y1));
  }
  ctx.restore();
}
