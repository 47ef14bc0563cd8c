# Writes the page PAGE to OUT with the style sheet STYLE in place of the link to it, so that the
# first paint waits for no second request: on Lighthouse's mobile network, a round trip of
# 150 ms. cmake -DPAGE=index.html -DSTYLE=style.css -DOUT=site/index.html -P this.
file(READ ${PAGE} page)
file(READ ${STYLE} style)
set(link "<link rel=\"stylesheet\" href=\"style.css\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${link}")
endif()
string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
file(WRITE ${OUT} "${page}")
