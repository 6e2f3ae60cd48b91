// Pictures of the circuit (PNG of the view, SVG with the labels as text) and printing at
// true size: the PNG is the canvas as it stands, the SVG and the print are drawn anew from
// the core.
import type { KelnoDocument } from '../../src/web/kelno.js';
import type { DialogQueue } from './dialog_queue.js';
import { $, baseName, download } from './dom.js';
import { toSvg } from './replay.js';
import { CSS_PIXELS_PER_INCH } from './view.js';
import type { View } from './view.js';

export class Pictures {
  constructor(
    private readonly doc: KelnoDocument,
    private readonly view: View,
    private readonly dialogs: DialogQueue,
    private readonly fileName: () => string,
  ) {
    // The browser's own print command as well.
    window.addEventListener('beforeprint', () => this.preparePrint());
  }

  savePng(): void {
    const name = baseName(this.fileName());
    this.view.canvas.toBlob((blob) => {
      if (blob) download(blob, name + '.png');
      else void this.dialogs.message(`${name}.png: 画像を作れませんでした`);
    }, 'image/png');
  }

  saveSvg(): void {
    const width = this.view.canvas.clientWidth;
    const height = this.view.canvas.clientHeight;
    const svg = toSvg(this.view.draw(width, height), width, height, this.view.pixelsPerUnit);
    download(new Blob([svg], { type: 'image/svg+xml' }), baseName(this.fileName()) + '.svg');
  }

  // The printed page: the drawing at 100 %, where a CSS pixel is exactly 1/96 inch on
  // paper, so that a logical unit is 0.1 mm. The picture reaches from the view's corner to
  // the circuit's far side with room for its labels, so that the page need not shrink it.
  printPicture(): string {
    return this.view.atTrueSize(() => {
      const k = this.view.pixelsPerUnit;
      const { points } = this.doc.geometry();
      const margin = 150; // units: the labels below and beside the symbols
      const right = Math.max(0, ...points.map(([x]) => x)) + margin;
      const bottom = Math.max(0, ...points.map(([, y]) => -y)) + margin;
      const width = Math.ceil(right * k);
      const height = Math.ceil(bottom * k);
      const svg = toSvg(this.view.draw(width, height), width, height, k);
      const mm = (px: number) => `${((px / CSS_PIXELS_PER_INCH) * 25.4).toFixed(3)}mm`;
      return svg.replace(/width="(\d+)" height="(\d+)" viewBox/, (_, w, h) => `width="${mm(+w)}" height="${mm(+h)}" viewBox`);
    });
  }

  preparePrint(): void {
    $('print-area').innerHTML = this.printPicture().replace(/^<\?xml[^>]*>\s*/, '');
  }

  print(): void {
    this.preparePrint();
    window.print();
  }
}
