# file: web/page/embed.js
# what: an embedded page's @page rule cut at its first closing brace, so a margin box leaves a stray brace in its style
# check: bash tests/mutants/web-check.sh page
s/      else if (c === '}' \&\& --depth === 0) break;/      else if (c === '}') break;/
