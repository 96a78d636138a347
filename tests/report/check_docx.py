"""Reads a Word document written through the built-in word processor with
python-docx and checks it against what the report wrote: every title, heading,
paragraph, calculation line and check with its text, style and formatting, every
table with its cells and repeated shaded header row, every picture as a PNG at its
width and aspect ratio, the landscape section, margins, header, page numbers and
the Normal style.
Usage: check_docx.py WRITER OUT_PREFIX [WRITER_ARGS...]: runs
WRITER OUT_PREFIX [WRITER_ARGS...] first, which writes OUT_PREFIX.docx and
OUT_PREFIX.expected.json."""
import json
import os
import struct
import subprocess
import sys

import docx
from docx.enum.section import WD_ORIENT
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml.ns import qn
from docx.shared import Cm, Pt, RGBColor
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
PICTURE_HEIGHT_SHARE = 0.85  # of the text height, left to a picture that would be taller


class Problems(list):
    def expect(self, condition, message):
        if not condition:
            self.append(message)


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


def fitted_width(section, width, aspect):
    """The asked width, or less where the picture would not show whole on the page."""
    text_width = section.page_width - section.left_margin - section.right_margin
    text_height = section.page_height - section.top_margin - section.bottom_margin
    return min(width, text_width, PICTURE_HEIGHT_SHARE * text_height / aspect)


def check_image(doc, section, p, block, where, problems):
    inlines = p._p.xpath(".//wp:inline")
    problems.expect(len(inlines) == 1, f"{where}: {len(inlines)} pictures in the paragraph")
    if not inlines:
        return
    problems.expect(p.alignment == WD_ALIGN_PARAGRAPH.CENTER, f"{where}: picture not centred")
    extent = inlines[0].extent
    size = png_size(doc, inlines[0])
    problems.expect(size is not None, f"{where}: picture is no PNG")
    if size:
        ratio, expected = extent.cy / extent.cx, size[1] / size[0]
        problems.expect(abs(ratio - expected) < 1e-3, f"{where}: aspect {ratio:.4f}, picture {expected:.4f}")
        width = fitted_width(section, Cm(block["width_cm"]), expected)
        problems.expect(close(extent.cx, width), f"{where}: width {extent.cx} EMU, expected {width}")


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


def check_styles(doc, problems):
    normal = doc.styles["Normal"]
    problems.expect(normal.font.name == "Calibri" and normal.font.size == Pt(10),
                    f"Normal style {normal.font.name} {normal.font.size}")
    problems.expect(normal.paragraph_format.space_after == Pt(3), "Normal style not 3 pt after")


def main(prefix):
    with open(prefix + ".expected.json", encoding="utf-8") as f:
        expected = json.load(f)
    doc = docx.Document(prefix + ".docx")
    problems = Problems()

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
