#!/bin/sh
# Updates translations/hourbook_en.ts from the sources with Qt Linguist's lupdate.
#
# Besides tr(), QCoreApplication::translate() and QT_TRANSLATE_NOOP(), the sources use
# file-local helpers `Tr("...")` that call QCoreApplication::translate with the file's
# context. lupdate cannot see that context, so the texts of those calls are first written
# as QT_TRANSLATE_NOOP lines with their context into a scratch file that lupdate reads too.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LUPDATE=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
python3 "$ROOT/tools/extract_tr.py" "$ROOT/src" > "$SCRATCH/helpertexts.cpp"
"$LUPDATE" -silent -no-obsolete -locations none -target-language en \
  "$ROOT/src" "$SCRATCH/helpertexts.cpp" -ts "$ROOT/translations/hourbook_en.ts"
