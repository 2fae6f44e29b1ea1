# file: web/engine/gauss4_api.js
# what: U+0080 written into the request as one byte, not as UTF-8
# check: bash tests/mutants/web-check.sh engine
s/            if (unit >= 0x80) break;/            if (unit > 0x80) break;/
