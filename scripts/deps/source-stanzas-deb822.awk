# Prints a deb-src stanza for each stanza of a deb822 .sources file whose
# Types include deb and which is not disabled.
function flush() {
  if (binary && enabled && uris != "" && suites != "") {
    printf "Types: deb-src\nURIs: %s\nSuites: %s\n", uris, suites
    if (components != "") printf "Components: %s\n", components
    if (signed_by != "") printf "Signed-By: %s\n", signed_by
    printf "\n"
  }
  binary = 0; enabled = 1; uris = suites = components = signed_by = ""
}
function value(line) { sub(/^[^:]*:[ \t]*/, "", line); return line }
BEGIN { flush() }
/^[ \t]*#/ { next }
/^[ \t]*$/ { flush(); next }
/^[ \t]/ { next }
{
  field = tolower($1)
  if (field == "types:") { for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1 }
  else if (field == "enabled:") enabled = (tolower($2) != "no")
  else if (field == "uris:") uris = value($0)
  else if (field == "suites:") suites = value($0)
  else if (field == "components:") components = value($0)
  else if (field == "signed-by:") signed_by = value($0)
}
END { flush() }
