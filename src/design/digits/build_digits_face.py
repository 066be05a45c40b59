"""Builds a face whose default figures are tabular from one cut of Inter.

    build_digits_face.py SOURCE.otf OUTPUT.otf FAMILY

Qt 6.4 cannot switch OpenType features on, so the tabular figures Inter
keeps behind its `tnum` feature become the face's default glyphs. Where a
cut's tabular set is not quite of one width (the display cut's is not), every
figure is centred in the widest one's advance. The face is renamed, since it
is no longer Inter, and cut down to the characters that figures and the
words beside them need.
"""

import sys

from fontTools import subset
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FIGURES = "0123456789"
# Sizes, counts and the words beside them: Basic Latin with the spaces,
# dashes, quotes, middle dot, ellipsis and signs that figures are set with.
# Anything else falls back to Inter itself.
KEPT = [*range(0x20, 0x7F), 0xA0, 0xB1, 0xB7, 0xD7, 0x2009, 0x200A, 0x2013, 0x2014,
        0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x202F, 0x2212]


def feature_mapping(font, tag):
    """The single substitutions of one GSUB feature, glyph name to glyph name."""
    mapping = {}
    table = font["GSUB"].table
    for record in table.FeatureList.FeatureRecord:
        if record.FeatureTag != tag:
            continue
        for index in record.Feature.LookupListIndex:
            lookup = table.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:
                    sub = sub.ExtSubTable
                if hasattr(sub, "mapping"):
                    mapping.update(sub.mapping)
    return mapping


def make_tabular_default(font):
    mapping = feature_mapping(font, "tnum")
    if not mapping:
        raise SystemExit("the source has no tabular figures")
    for table in font["cmap"].tables:
        for code, glyph in list(table.cmap.items()):
            table.cmap[code] = mapping.get(glyph, glyph)


def centre_in(font, glyph, advance):
    """Gives `glyph` the advance `advance`, its outline centred in it."""
    width, lsb = font["hmtx"][glyph]
    shift = round((advance - width) / 2)
    charstrings = font["CFF "].cff.topDictIndex[0].CharStrings
    original = charstrings[glyph]
    private = original.private
    nominal = getattr(private, "nominalWidthX", 0)
    default = getattr(private, "defaultWidthX", 0)
    pen = T2CharStringPen(None if advance == default else advance - nominal, None)
    font.getGlyphSet()[glyph].draw(TransformPen(pen, (1, 0, 0, 1, shift, 0)))
    charstrings[glyph] = pen.getCharString(private=private, globalSubrs=original.globalSubrs)
    font["hmtx"][glyph] = (advance, lsb + shift)


def equalise_figures(font):
    cmap = font.getBestCmap()
    figures = [cmap[ord(c)] for c in FIGURES]
    advance = max(font["hmtx"][g][0] for g in figures)
    for glyph in figures:
        if font["hmtx"][glyph][0] != advance:
            centre_in(font, glyph, advance)


def rename(font, family):
    old = font["name"].getDebugName(16) or font["name"].getDebugName(1)
    old_ps = old.replace(" ", "")
    new_ps = family.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in (3, 6):
            record.string = record.toUnicode().replace(old_ps, new_ps)
        elif record.nameID in (1, 4, 16):
            record.string = record.toUnicode().replace(old, family)
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    cff.fontNames = [name.replace(old_ps, new_ps) for name in cff.fontNames]
    top.FamilyName = family
    top.FullName = top.FullName.replace(old, family)


def keep_only_what_figures_need(font):
    options = subset.Options()
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14, 16, 17]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=KEPT)
    subsetter.subset(font)


def main(source, output, family):
    font = TTFont(source, recalcTimestamp=False)
    make_tabular_default(font)
    equalise_figures(font)
    rename(font, family)
    keep_only_what_figures_need(font)
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
