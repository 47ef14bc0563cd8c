# Writes the script IN to OUT without its lines of comment, which the browser never reads: they
# are a third of the page's script, gzipped. cmake -DIN=page.js -DOUT=site/page.js -P this.
file(READ ${IN} text)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${OUT} "${text}")
