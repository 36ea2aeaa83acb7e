#!/usr/bin/env python3
"""Prints the texts of file-local Tr("...") helper calls as QT_TRANSLATE_NOOP lines.

A source file that defines
    QString Tr(const char* text) { return QCoreApplication::translate("Ctx", text); }
has its Tr("literal") calls written as QT_TRANSLATE_NOOP("Ctx", "literal"), so that lupdate
finds them under the right context. Adjacent literals are joined as the compiler does.
"""
import pathlib
import re
import sys

HELPER = re.compile(r'QString\s+Tr\s*\(\s*const\s+char\s*\*\s*\w+\s*\)\s*\{\s*return\s+'
                    r'QCoreApplication::translate\(\s*"([^"]+)"', re.S)
LIT = r'"(?:[^"\\\n]|\\.)*"'
CALL = re.compile(r'(?<![\w:.>])Tr\(\s*((?:' + LIT + r'\s*)+)\)')
PIECE = re.compile(LIT)


def main(root):
    out = ['#include <QtGlobal>', 'static const char* const texts[] = {']
    for path in sorted(pathlib.Path(root).rglob('*.cpp')):
        src = path.read_text(encoding='utf-8')
        helper = HELPER.search(src)
        if not helper:
            continue
        context = helper.group(1)
        for call in CALL.finditer(src):
            text = ''.join(p[1:-1] for p in PIECE.findall(call.group(1)))
            out.append('    QT_TRANSLATE_NOOP("%s", "%s"),  // %s' % (context, text, path.name))
    out.append('};')
    print('\n'.join(out))


if __name__ == '__main__':
    main(sys.argv[1])
