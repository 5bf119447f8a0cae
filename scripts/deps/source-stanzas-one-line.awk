# Prints a deb-src stanza for each one-line "deb [options] URI suite
# [components]" entry of a sources.list file.
$1 != "deb" { next }
{
  signed_by = ""
  field = 2
  if ($2 ~ /^\[/) {
    for (; field <= NF; field++) {
      option = $field
      gsub(/[][]/, "", option)
      if (option ~ /^signed-by=/) { sub(/^signed-by=/, "", option); signed_by = option }
      if ($field ~ /\]$/) { field++; break }
    }
  }
  if (field + 1 > NF) next
  printf "Types: deb-src\nURIs: %s\nSuites: %s\n", $field, $(field + 1)
  components = ""
  for (i = field + 2; i <= NF; i++) components = components (components == "" ? "" : " ") $i
  if (components != "") printf "Components: %s\n", components
  if (signed_by != "") printf "Signed-By: %s\n", signed_by
  printf "\n"
}
