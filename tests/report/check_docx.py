"""Reads a Word document written through the built-in word processor with
python-docx and checks it against what the report wrote: every title, heading,
paragraph, calculation line and check with its text, style and formatting, every
table with its cells, repeated shaded header row, rows that stay whole and columns
wide enough for their words, every picture as a PNG at its width and aspect ratio
and printable resolution, the landscape section, margins, header, page numbers,
the Normal style, what keeps with the next paragraph, and the document's
properties and dates.
Usage: check_docx.py WRITER OUT_PREFIX [WRITER_ARGS...]: runs
WRITER OUT_PREFIX [WRITER_ARGS...] first, which writes OUT_PREFIX.docx (asked for as
OUT_PREFIX.doc) and OUT_PREFIX.expected.json."""
import datetime
import json
import os
import struct
import subprocess
import sys
import zipfile

import docx
from docx.enum.section import WD_ORIENT
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml.ns import qn
from docx.shared import Cm, Emu, Pt, RGBColor
from docx.table import Table
from docx.text.paragraph import Paragraph

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
LENGTH_TOLERANCE = Cm(0.01)  # rounding to twips and EMU
CROATIAN = "čćšžđ"
SIGNS = "σ≤·²ØΣγαρν"
TITLE_COLOUR = RGBColor(0x1F, 0x38, 0x64)
CHECK_COLOURS = {True: RGBColor(0x00, 0x61, 0x00), False: RGBColor(0xC0, 0x00, 0x00)}
CHECK_MARKS = {True: "\u2714 ", False: "\u2718 "}
HEADER_SHADING = "DCE3EE"
# Room a picture that fills its page leaves: a heading line above it, the rest of its
# own line below.
PICTURE_ROOM = Cm(2.2)
# Pixels to the inch a picture must have at its placed width to print sharp, and the
# most that is not a waste.
LEAST_DPI, MOST_DPI = 295, 450
EMU_PER_INCH = 914400
# Table texts are measured with DejaVu Sans, the face LibreOffice shows where Calibri
# (and its twin Carlito) is missing; its letters are wider than Calibri's, so what
# fits measured so fits in Word too.
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
TABLE_TEXT_SIZE = 8  # points
# Cell texts that must stay on one line where the table has room for them.
ONE_LINE_CELLS = ("glavna donja zatega", "UKUPNO B500B")
TWIPS_PER_POINT = 20


class Problems(list):
    def expect(self, condition, message):
        if not condition:
            self.append(message)


class Font:
    """Advance widths of a TrueType font, from its cmap (format 4) and hmtx tables."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        tables = {}
        for i in range(struct.unpack(">H", data[4:6])[0]):
            tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode()] = offset
        self.units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
        metrics = struct.unpack(">H", data[tables["hhea"] + 34:tables["hhea"] + 36])[0]
        hmtx = tables["hmtx"]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
        self.glyphs = {}
        cmap = tables["cmap"]
        for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            if (platform, encoding) == (3, 1):
                self._read_format4(data, cmap + offset)

    def _read_format4(self, data, at):
        segments = struct.unpack(">H", data[at + 6:at + 8])[0] // 2
        ends = struct.unpack(f">{segments}H", data[at + 14:at + 14 + 2 * segments])
        starts_at = at + 16 + 2 * segments
        starts = struct.unpack(f">{segments}H", data[starts_at:starts_at + 2 * segments])
        deltas = struct.unpack(f">{segments}h", data[starts_at + 2 * segments:starts_at + 4 * segments])
        ranges_at = starts_at + 4 * segments
        ranges = struct.unpack(f">{segments}H", data[ranges_at:ranges_at + 2 * segments])
        for s, (start, end, delta, rng) in enumerate(zip(starts, ends, deltas, ranges)):
            for code in range(start, min(end, 0xFFFE) + 1):
                if rng == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    where = ranges_at + 2 * s + rng + 2 * (code - start)
                    glyph = struct.unpack(">H", data[where:where + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                self.glyphs[code] = glyph

    def points(self, text, size):
        def advance(ch):
            glyph = self.glyphs.get(ord(ch), 0)
            return self.advances[min(glyph, len(self.advances) - 1)]
        return sum(advance(ch) for ch in text) * size / self.units


def body_blocks(doc):
    """Paragraphs with text or a picture and tables, in order, with their section."""
    section = 0
    for element in doc.element.body.iterchildren():
        if element.tag == qn("w:p"):
            paragraph = Paragraph(element, doc)
            if paragraph.text or element.xpath(".//wp:inline"):
                yield section, paragraph
            if element.xpath("./w:pPr/w:sectPr"):
                section += 1
        elif element.tag == qn("w:tbl"):
            yield section, Table(element, doc)


def text_runs(paragraph):
    return [r for r in paragraph.runs if r.text]


def close(a, b):
    return a is not None and abs(a - b) <= LENGTH_TOLERANCE


def png_size(doc, inline):
    blob = doc.part.related_parts[inline.graphic.graphicData.pic.blipFill.blip.embed].blob
    if blob[:8] != PNG_SIGNATURE:
        return None
    return struct.unpack(">II", blob[16:24])


def check_paragraph(p, block, where, problems):
    kind = block["kind"]
    text = block.get("text")
    runs = text_runs(p)
    style = {"Heading1": "Heading 1", "Heading2": "Heading 2"}.get(kind, "Normal")
    problems.expect(p.style.name == style, f"{where}: style {p.style.name}, expected {style}")
    if kind == "Check":
        text = CHECK_MARKS[block["ok"]] + text
        problems.expect(all(r.bold and r.font.color.rgb == CHECK_COLOURS[block["ok"]] for r in runs),
                        f"{where}: check not bold in {CHECK_COLOURS[block['ok']]}")
    problems.expect(p.text == text, f"{where}: text {p.text!r}, expected {text!r}")
    if kind == "Title":
        problems.expect(all(r.bold and r.font.size == Pt(18) and r.font.color.rgb == TITLE_COLOUR for r in runs),
                        f"{where}: title not bold 18 pt in {TITLE_COLOUR}")
    if kind == "Paragraph":
        problems.expect(all(not r.bold for r in runs), f"{where}: paragraph in bold")
    if kind == "Equation":
        problems.expect(close(p.paragraph_format.left_indent, Cm(1)), f"{where}: indent {p.paragraph_format.left_indent}")
        problems.expect(all(r.font.name == "Cambria" for r in runs), f"{where}: equation not in Cambria")
    # Calculation lines stay on the page of what follows them, down to their check
    # line; other body text flows freely.
    keeps = p.paragraph_format.keep_with_next
    if kind in ("Heading1", "Heading2"):
        keeps = p.style.paragraph_format.keep_with_next
    problems.expect(bool(keeps) == (kind in ("Equation", "Heading1", "Heading2")),
                    f"{where}: keep with next {keeps}")


def check_image(doc, section, p, block, where, problems):
    inlines = p._p.xpath(".//wp:inline")
    problems.expect(len(inlines) == 1, f"{where}: {len(inlines)} pictures in the paragraph")
    if not inlines:
        return
    problems.expect(p.alignment == WD_ALIGN_PARAGRAPH.CENTER, f"{where}: picture not centred")
    extent = inlines[0].extent
    size = png_size(doc, inlines[0])
    problems.expect(size is not None, f"{where}: picture is no PNG")
    if not size:
        return
    ratio, expected = extent.cy / extent.cx, size[1] / size[0]
    problems.expect(abs(ratio - expected) < 1e-3, f"{where}: aspect {ratio:.4f}, picture {expected:.4f}")
    # As large as asked, or as large as the page lets it be: the text width, or the
    # text height but for a heading above it.
    asked = Cm(block["width_cm"])
    text_width = section.page_width - section.left_margin - section.right_margin
    text_height = section.page_height - section.top_margin - section.bottom_margin
    problems.expect(extent.cx <= min(asked, text_width) + LENGTH_TOLERANCE and extent.cy <= text_height,
                    f"{where}: {extent.cx} x {extent.cy} EMU beyond {asked} or the text area")
    problems.expect(close(extent.cx, asked) or close(extent.cx, text_width) or
                    extent.cy >= text_height - PICTURE_ROOM,
                    f"{where}: {extent.cx} x {extent.cy} EMU, smaller than its page allows")
    dpi = size[0] * EMU_PER_INCH / extent.cx
    problems.expect(LEAST_DPI <= dpi <= MOST_DPI, f"{where}: {dpi:.0f} pixels to the inch")


def cell_margin(table, side):
    widths = table._tbl.xpath(f"./w:tblPr/w:tblCellMar/w:{side}/@w:w")
    return int(widths[0]) / TWIPS_PER_POINT if widths else 0


def check_columns(table, fonts, text_width, where, problems):
    """Each column holds its longest word, and the named texts on one line, within the
    text width."""
    widths = [int(w) / TWIPS_PER_POINT for w in table._tbl.xpath("./w:tblGrid/w:gridCol/@w:w")]
    problems.expect(sum(widths) <= text_width.pt + 1, f"{where}: columns {sum(widths):.0f} pt, text {text_width.pt:.0f} pt")
    padding = cell_margin(table, "left") + cell_margin(table, "right")
    for r, row in enumerate(table.rows):
        font = fonts[r == 0]
        for c, cell in enumerate(row.cells):
            room = widths[c] - padding
            for word in cell.text.split():
                need = font.points(word, TABLE_TEXT_SIZE)
                problems.expect(need <= room, f"{where}: {word!r} needs {need:.1f} pt, column {c + 1} has {room:.1f}")
            if cell.text in ONE_LINE_CELLS:
                need = font.points(cell.text, TABLE_TEXT_SIZE)
                problems.expect(need <= room, f"{where}: {cell.text!r} needs {need:.1f} pt, column {c + 1} has {room:.1f}")


def check_table(table, block, where, problems):
    columns, cells = block["columns"], block["cells"]
    rows = (len(cells) + columns - 1) // columns
    problems.expect(len(table.columns) == columns and len(table.rows) == rows,
                    f"{where}: {len(table.rows)} x {len(table.columns)}, expected {rows} x {columns}")
    if len(table.columns) != columns or len(table.rows) != rows:
        return
    found = [table.cell(r, c).text for r in range(rows) for c in range(columns)]
    expected = cells + [""] * (rows * columns - len(cells))
    problems.expect(found == expected, f"{where}: cells {found}, expected {expected}")
    first = table.rows[0]._tr
    problems.expect(bool(first.xpath("./w:trPr/w:tblHeader")), f"{where}: header row does not repeat")
    split = [r + 1 for r, row in enumerate(table.rows) if not row._tr.xpath("./w:trPr/w:cantSplit")]
    problems.expect(not split, f"{where}: rows {split} may split across pages")
    fills = first.xpath("./w:tc/w:tcPr/w:shd/@w:fill")
    problems.expect(fills == [HEADER_SHADING] * columns, f"{where}: header shading {fills}")
    for r, row in enumerate(table.rows):
        for cell in row.cells:
            for run in (run for p in cell.paragraphs for run in text_runs(p)):
                problems.expect(run.font.size == Pt(8) and bool(run.bold) == (r == 0),
                                f"{where}: cell {cell.text!r} in row {r + 1} is not 8 pt {'bold' if r == 0 else 'plain'}")
    problems.expect(bool(table._tbl.xpath("./w:tblPr/w:tblBorders/w:insideH[@w:val='single']")),
                    f"{where}: no borders")


def check_sections(doc, landscape, problems):
    sections = doc.sections
    problems.expect(len(sections) == (2 if landscape else 1), f"{len(sections)} sections")
    for i, s in enumerate(sections):
        for name, value in (("top", 2.0), ("bottom", 2.0), ("left", 2.2), ("right", 1.8)):
            margin = getattr(s, name + "_margin")
            problems.expect(close(margin, Cm(value)), f"section {i + 1}: {name} margin {margin}")
        wide = s.orientation == WD_ORIENT.LANDSCAPE and s.page_width > s.page_height
        tall = s.orientation == WD_ORIENT.PORTRAIT and s.page_width < s.page_height
        problems.expect(wide if i > 0 else tall, f"section {i + 1}: orientation {s.orientation}")
        if i > 0:
            problems.expect(s.header.is_linked_to_previous and s.footer.is_linked_to_previous,
                            f"section {i + 1} has a header or footer of its own")


def check_header_footer(doc, header, problems):
    first = doc.sections[0]
    problems.expect([p.text for p in first.header.paragraphs] == [header],
                    f"header {[p.text for p in first.header.paragraphs]}")
    problems.expect(all(r.font.size == Pt(8) for p in first.header.paragraphs for r in text_runs(p)),
                    "header not in 8 pt")
    numbers = [p for p in first.footer.paragraphs if p._p.xpath("./w:fldSimple[contains(@w:instr, 'PAGE')]")]
    problems.expect(len(numbers) == 1 and numbers[0].alignment == WD_ALIGN_PARAGRAPH.CENTER,
                    "no centred page number in the footer")
    problems.expect(not first.different_first_page_header_footer, "first page without page number")


def check_properties(doc, path, expected, problems):
    """Title, creator and dates in the document's properties, and the package's
    entries dated the same."""
    core = doc.core_properties
    problems.expect(core.title == expected["title"], f"title {core.title!r}")
    problems.expect(core.author == expected["creator"] and core.last_modified_by == expected["creator"],
                    f"creator {core.author!r}, last modified by {core.last_modified_by!r}")
    moment = datetime.datetime.strptime(expected["time_utc"], "%Y-%m-%dT%H:%M:%SZ")
    for name in ("created", "modified"):
        value = getattr(core, name)
        problems.expect(value is not None and value.replace(tzinfo=None) == moment, f"{name} {value}, expected {moment}")
    with zipfile.ZipFile(path) as package:
        app = package.read("docProps/app.xml").decode() if "docProps/app.xml" in package.namelist() else ""
        problems.expect(f"<Application>{expected['creator']}</Application>" in app, f"application: {app}")
        year, month, day, hour, minute, second = expected["time_local"]
        dated = (year, month, day, hour, minute, second - second % 2)  # the ZIP format counts two seconds
        wrong = [i.filename for i in package.infolist() if i.date_time != dated]
        problems.expect(not wrong, f"entries not dated {dated}: {wrong}")


def check_styles(doc, problems):
    normal = doc.styles["Normal"]
    problems.expect(normal.font.name == "Calibri" and normal.font.size == Pt(10),
                    f"Normal style {normal.font.name} {normal.font.size}")
    problems.expect(normal.paragraph_format.space_after == Pt(3), "Normal style not 3 pt after")
    for name in ("Heading 1", "Heading 2"):
        problems.expect(doc.styles[name].paragraph_format.keep_with_next, f"{name} does not keep with next")


def main(prefix):
    with open(prefix + ".expected.json", encoding="utf-8") as f:
        expected = json.load(f)
    problems = Problems()
    # The name was typed with ".doc"; the document is Office Open XML all the same.
    problems.expect(not os.path.exists(prefix + ".doc"), "a file named .doc")
    doc = docx.Document(prefix + ".docx")
    fonts = {bold: Font(os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"))
             for bold in (False, True)}

    blocks = [b for b in expected["blocks"] if b["kind"] != "BeginLandscape"]
    found = list(body_blocks(doc))
    problems.expect(len(found) == len(blocks), f"{len(found)} blocks in the document, {len(blocks)} written")
    section = 0
    found_iter = iter(found)
    for number, block in enumerate(expected["blocks"], 1):
        if block["kind"] == "BeginLandscape":
            section += 1
            continue
        item = next(found_iter, None)
        if item is None:
            break
        where = f"block {number} ({block['kind']})"
        in_section, element = item
        problems.expect(in_section == section, f"{where}: in section {in_section + 1}, expected {section + 1}")
        if block["kind"] == "Table":
            if isinstance(element, Table):
                check_table(element, block, where, problems)
                s = doc.sections[in_section]
                check_columns(element, fonts, Emu(s.page_width - s.left_margin - s.right_margin), where, problems)
            else:
                problems.append(f"{where}: found a paragraph {element.text!r}")
        elif isinstance(element, Table):
            problems.append(f"{where}: found a table")
        elif block["kind"] == "Image":
            check_image(doc, doc.sections[in_section], element, block, where, problems)
        else:
            check_paragraph(element, block, where, problems)

    images = sum(1 for b in blocks if b["kind"] == "Image")
    tables = sum(1 for b in blocks if b["kind"] == "Table")
    problems.expect(len(doc.inline_shapes) == images, f"{len(doc.inline_shapes)} pictures, {images} written")
    problems.expect(len(doc.tables) == tables, f"{len(doc.tables)} tables, {tables} written")
    check_sections(doc, section > 0, problems)
    check_header_footer(doc, expected["header"], problems)
    check_styles(doc, problems)
    check_properties(doc, prefix + ".docx", expected, problems)
    text = "\n".join(p.text for p in doc.paragraphs) + "".join(c.text for t in doc.tables for r in t.rows for c in r.cells)
    missing = [ch for ch in CROATIAN + SIGNS if ch not in text]
    problems.expect(not missing, f"characters missing: {missing}")
    opened = expected["opened"]
    problems.expect(os.path.exists(opened) and os.path.samefile(opened, prefix + ".docx"), f"shown: {opened!r}")

    for p in problems:
        print(p)
    print(f"{len(found)} blocks, {tables} tables, {images} pictures, {len(doc.sections)} sections checked")
    return 1 if problems else 0


if __name__ == "__main__":
    writer, prefix = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(prefix)), exist_ok=True)
    subprocess.run([writer, prefix] + sys.argv[3:], check=True)
    sys.exit(main(prefix))
