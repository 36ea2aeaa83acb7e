#!/bin/sh
# Checks that translations/hourbook_en.ts is up to date with the sources and that every text
# has a finished English translation. Prints the texts that lack one; exit code 1 when any do.
#   tools/check_translations.sh
# LUPDATE names Qt Linguist's lupdate when it is not on the path (the build's test sets it).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LUPDATE=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
if [ ! -x "$LUPDATE" ] && ! command -v "$LUPDATE" >/dev/null 2>&1; then
  echo "lupdate not found (install qt6-l10n-tools, or set LUPDATE)" >&2
  exit 2
fi
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
cp "$ROOT/translations/hourbook_en.ts" "$SCRATCH/hourbook_en.ts"
python3 "$ROOT/tools/extract_tr.py" "$ROOT/src" > "$SCRATCH/helpertexts.cpp"
"$LUPDATE" -silent -no-obsolete -locations none -target-language en \
  "$ROOT/src" "$SCRATCH/helpertexts.cpp" -ts "$SCRATCH/hourbook_en.ts" 2>/dev/null
python3 - "$SCRATCH/hourbook_en.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
missing = 0
for context in ET.parse(sys.argv[1]).getroot().findall('context'):
    name = context.find('name').text
    for message in context.findall('message'):
        translation = message.find('translation')
        if translation.get('type') in ('unfinished', 'vanished', 'obsolete') or not translation.text:
            if translation.get('type') in ('vanished', 'obsolete'):
                continue
            missing += 1
            print('untranslated: [%s] %r' % (name, message.find('source').text))
if missing:
    print('%d text(s) without an English translation; run tools/update_translations.sh and '
          'translate them in translations/hourbook_en.ts' % missing)
    sys.exit(1)
PY
