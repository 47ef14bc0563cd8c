# Writes the script or style sheet IN to OUT without its comments and its lines' indentation,
# which the browser never reads: they are a third of the page's script and a fifth of its style
# sheet, gzipped, which keeps the site within its 48 KiB. A script's comments are its lines
# that are one; neither file has a multi-line string. cmake -DIN=page.js -DOUT=site/page.js -P
# this.
file(READ ${IN} text)
if(IN MATCHES "\\.css$")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
else()
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
endif()
string(REGEX REPLACE "\n[ \t]+" "\n" text "\n${text}")
string(REGEX REPLACE "\n\n+" "\n" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${OUT} "${text}")
