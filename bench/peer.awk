# The peer in awk: the same conversion as kxcv, in either direction.
# gawk -v mode=0 (CSV to address data, pieces of 160) or mode=1, with
# LC_ALL=C so that lengths are bytes. Input on stdin, outputs in the
# current directory.
BEGIN {
  RS = "\r\n"; ORS = "\r\n"
  sep = ";-----------------------------------------------"
  base = "KXmadd"
  if (mode == 0) { out = base ".DAT"; count = 0; piece = 0 }
  else { out = base ".K3"; line = 0 }
}
mode == 0 {
  s = $0
  sub(/^[ \t]*"/, "", s); sub(/"[ \t]*$/, "", s)
  n = split(s, f, /"[ \t]*,[ \t]*"/)
  print sep > out
  for (i = 1; i <= 7; i++) printf "%-48.48s\r\n", (i <= n ? f[i] : "") > out
  if (++count == 160) {
    print "ADDRES_DAT_END:" > out
    close(out)
    count = 0
    out = sprintf("%s.%03d", base, ++piece)
  }
  next
}
mode == 1 {
  if (substr($0, 1, 15) == "ADDRES_DAT_END:" && line == 0) exit
  if (line > 0) {
    v = $0; sub(/[ \r\n]+$/, "", v)
    rec = rec (line > 1 ? "," : "") "\"" v "\""
  }
  if (++line == 8) { print rec > out; rec = ""; line = 0 }
}
END { if (mode == 0) print "ADDRES_DAT_END:" > out }
