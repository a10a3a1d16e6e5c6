# Sourced by the real-window tests: the facts the program shares with its
# page (the session file's name and header, ...), read from the JSON that the
# desktop build writes (<build>/page_facts.json, tools/page_facts.cpp), so
# the tests keep no copy of their own.
#
#   facts_file=path/to/page_facts.json; fact session_file; fact csv_header
fact() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))[sys.argv[2]])' \
    "$facts_file" "$1"
}
