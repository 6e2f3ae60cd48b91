// The loupe: while a finger drags a wire's end or a point, the finger covers it, so a circle
// above the finger shows the view around the dragged end twice as large, with the ring of
// the point a release would join. Below the finger where the view's top leaves no room.

const RADIUS = 55; // CSS pixels: about 110 across, clear of a fingertip
const MAGNIFICATION = 2;
const LIFT = 2 * RADIUS + 20; // from the dragged end to the loupe's centre
const RIM = 'rgb(90, 90, 90)';
const END = 'rgba(40, 110, 200, 0.9)';

export interface Area {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

// Where the loupe stands for a dragged end at `end` (CSS pixels from the logical origin,
// y down) in the visible area: its centre, above or else below, kept inside sideways.
export function loupeCentre(end: [number, number], visible: Area): [number, number] {
  const [x, y] = end;
  const above = y - LIFT - RADIUS >= visible.top;
  const cx = Math.min(Math.max(x, visible.left + RADIUS), visible.right - RADIUS);
  return [cx, above ? y - LIFT : y + LIFT];
}

// Draws the loupe for the dragged end `end`; `paint` draws the view into it in the same
// coordinates as the view itself, with `devicePixelRatio` as the device pixels of one of
// its CSS pixels, and `area` as what of it the loupe shows.
export function drawLoupe(ctx: CanvasRenderingContext2D, end: [number, number], visible: Area, dpr: number,
  paint: (ctx: CanvasRenderingContext2D, devicePixelRatio: number, area: Area) => void): void {
  const [cx, cy] = loupeCentre(end, visible);
  const reach = RADIUS / MAGNIFICATION;
  ctx.save();
  ctx.beginPath();
  ctx.arc(cx, cy, RADIUS, 0, 2 * Math.PI);
  ctx.clip();
  ctx.fillStyle = '#fff';
  ctx.fill();
  ctx.translate(cx, cy);
  ctx.scale(MAGNIFICATION, MAGNIFICATION);
  ctx.translate(-end[0], -end[1]);
  paint(ctx, dpr * MAGNIFICATION, { left: end[0] - reach, top: end[1] - reach, right: end[0] + reach, bottom: end[1] + reach });
  // The end itself: a wire's loose end has no mark of its own.
  ctx.fillStyle = END;
  ctx.beginPath();
  ctx.arc(end[0], end[1], 2.5, 0, 2 * Math.PI);
  ctx.fill();
  ctx.restore();
  ctx.save();
  ctx.strokeStyle = RIM;
  ctx.lineWidth = 2;
  ctx.beginPath();
  ctx.arc(cx, cy, RADIUS, 0, 2 * Math.PI);
  ctx.stroke();
  ctx.restore();
}
