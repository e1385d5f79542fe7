# Sourced by run.sh and scripts/dbserver.sh: the program's settings as the
# program itself reads them, so that the scripts start the server on the port
# the program connects to and give its account the password it logs in with.
#
# setting SECTION KEY: prints the value of KEY in SECTION. As the program
# reads it: the variable ORVANTA_<SECTION>_<KEY> when it is set (also when
# empty), else the file ORVANTA_CONFIG (default config/orvanta.ini), read by
# the rules of Qt's settings reader (QSettings, INI format):
#   - section and key names are matched as written (case counts), blanks
#     around them and around `=` do not count: `port = 3307` is port 3307;
#   - `;` begins a comment, at the start of a line or after a value, unless
#     it stands inside double quotes; a line without `=` is no setting;
#   - a value loses its leading and (unless quoted) trailing blanks; double
#     quotes are removed, backslash escapes (\n, \", \\, \x41, \101) read;
#     a value with a `,` outside quotes is a list, which reads as empty;
#   - the same key given again (also in a second [db] section) counts last;
#   - %XX and %UXXXX in names stand for characters; a key in [General] (or
#     before any section) is never read, also when written as `db\port`
#     (Qt looks there only for names without a section).
# Nothing is printed for a key the file does not hold.
# It needs bash and awk alone (the scripts read it before installing).

settings_file() { echo "${ORVANTA_CONFIG:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/config/orvanta.ini}"; }

setting() {
  local name="ORVANTA_${1^^}_${2^^}"
  if [ -n "${!name+set}" ]; then
    printf '%s' "${!name}"
  else
    ini_setting "$(settings_file)" "$1" "$2"
  fi
}

# ini_setting FILE SECTION KEY: the value in the file alone.
ini_setting() {
  [ -r "$1" ] || return 0
  LC_ALL=C awk -v want="$2/$3" '
    { data = data $0 "\n" }
    END {
      if (substr(data, 1, 3) == "\357\273\277") data = substr(data, 4)
      n = length(data); pos = 1; section = ""; found = 0
      while (next_line()) {
        line = substr(data, LS, LL)
        if (substr(line, 1, 1) == "[") {
          close_at = index(line, "]")
          name = trim(close_at ? substr(line, 2, close_at - 2) : substr(line, 2))
          if (tolower(name) == "general") section = ""
          else if (tolower(name) == "%general") section = substr(name, 2) "/"
          else section = unescape_name(name) "/"
        } else if (EQ && section != "") {
          eq = EQ - LS + 1
          if (section unescape_name(trim(substr(line, 1, eq - 1))) == want) {
            value = unescape_value(substr(line, eq + 1)); found = 1
          }
        }
      }
      if (found) printf "%s", value
    }

    # The next line of the file from pos: its start LS and length LL, and
    # EQ, the place of its first "=" outside quotes (0: none). A line ends
    # at a line break or a ";" outside quotes; a ";" that begins a line
    # comments out the rest of it.
    function next_line(   i, ls, ch, inq) {
      EQ = 0; inq = 0
      ls = pos
      while (ls <= n && index(" \t\n\r", substr(data, ls, 1))) ls++
      i = ls
      while (i <= n) {
        ch = substr(data, i, 1); i++
        if (ch == "=") {
          if (!inq && !EQ) EQ = i - 1
        } else if (ch == "\n" || ch == "\r") {
          if (i == ls + 1) ls++
          else if (!inq) { i--; break }
        } else if (ch == "\\") {
          if (i <= n) {
            ch = substr(data, i, 1); i++
            if (i <= n && ((ch == "\n" && substr(data, i, 1) == "\r") || (ch == "\r" && substr(data, i, 1) == "\n"))) i++
          }
        } else if (ch == "\"") {
          inq = !inq
        } else if (ch == ";") {
          if (i == ls + 1) {
            while (i <= n && (ch = substr(data, i, 1)) != "\n" && ch != "\r") i++
            while (i <= n && index(" \t\n\r", substr(data, i, 1))) i++
            ls = i
          } else if (!inq) { i--; break }
        }
      }
      pos = i; LS = ls; LL = i - ls
      return LL > 0
    }

    function trim(s) {
      sub(/^[ \t\n\r\v\f]+/, "", s); sub(/[ \t\n\r\v\f]+$/, "", s)
      return s
    }

    function utf8(c) {
      if (c < 128) return sprintf("%c", c)
      if (c < 2048) return sprintf("%c%c", 192 + int(c / 64), 128 + c % 64)
      return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
    }

    function hex_of(s,   i, v, d) {
      v = 0
      for (i = 1; i <= length(s); i++) {
        d = index("0123456789abcdef", tolower(substr(s, i, 1))) - 1
        if (d < 0) return -1
        v = v * 16 + d
      }
      return v
    }

    # A section or key name: "\" for "/", %XX and %UXXXX for characters.
    function unescape_name(s,   out, i, ch, digits, v) {
      out = ""
      for (i = 1; i <= length(s); ) {
        ch = substr(s, i, 1)
        if (ch == "\\") { out = out "/"; i++; continue }
        if (ch == "%" && i < length(s)) {
          digits = substr(s, i + 1, 1) == "U" ? 4 : 2
          v = hex_of(substr(s, i + 1 + (digits == 4), digits))
          if (i + (digits == 4) + digits <= length(s) && v >= 0) {
            out = out utf8(v); i += 1 + (digits == 4) + digits; continue
          }
        }
        out = out ch; i++
      }
      return out
    }

    # A value as text: blanks, quotes, escapes; a list reads as empty; the
    # marks Qt puts in front of texts that begin with "@".
    function unescape_value(s,   out, i, ch, inq, quoted, keep, v, k, cut) {
      out = ""; i = 1; inq = 0; quoted = 0; cut = 0
      while (i <= length(s) && index(" \t", substr(s, i, 1))) i++
      keep = 0
      while (i <= length(s)) {
        ch = substr(s, i, 1)
        if (ch == "\\") {
          i++
          # A backslash or "\x" that ends the value: the blanks before it stay.
          if (i > length(s)) { cut = 1; break }
          ch = substr(s, i, 1); i++
          if (ch == "x" && i > length(s)) { cut = 1; break }
          k = index("abfnrtv\"?\047\\", ch)
          if (k) {
            out = out substr("\a\b\f\n\r\t\v\"?\047\\", k, 1)
          } else if (ch == "x") {
            for (v = -1; i <= length(s) && hex_of(substr(s, i, 1)) >= 0; i++) v = (v < 0 ? 0 : v * 16) + hex_of(substr(s, i, 1))
            if (v >= 0) out = out utf8(v % 65536)
          } else if (index("01234567", ch)) {
            for (v = ch + 0; i <= length(s) && index("01234567", substr(s, i, 1)); i++) v = v * 8 + substr(s, i, 1)
            out = out utf8(v % 65536)
          } else if (ch == "\n" || ch == "\r") {
            if (i <= length(s) && index("\n\r", substr(s, i, 1)) && substr(s, i, 1) != ch) i++
          }
          keep = length(out)
        } else if (ch == "\"") {
          i++; quoted = 1; inq = !inq
          if (!inq) {
            while (i <= length(s) && index(" \t", substr(s, i, 1))) i++
            keep = length(out)
          }
        } else if (ch == "," && !inq) {
          return ""
        } else {
          out = out ch; i++
        }
      }
      if (!quoted && !cut) {
        while (length(out) > keep && index(" \t", substr(out, length(out), 1))) out = substr(out, 1, length(out) - 1)
      }
      if (out == "@Invalid()") return ""
      if (out ~ /^@String\(.*\)$/) return substr(out, 9, length(out) - 9)
      if (out ~ /^@ByteArray\(.*\)$/) return substr(out, 12, length(out) - 12)
      if (substr(out, 1, 2) == "@@") return substr(out, 2)
      return out
    }' "$1"
}
