# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for the VESKAN kit: each program is offered the options it
# reads and the files it takes, by extension in any case of letters.

# Adds to COMPREPLY the files of the current word whose extension is one of the
# arguments (any case), and the folders on the way to them.
_veskan_files() {
  local cur=${COMP_WORDS[COMP_CWORD]} pattern='' ext i c
  for ext in "$@"; do
    local caseless=''
    for ((i = 0; i < ${#ext}; i++)); do
      c=${ext:i:1}
      caseless+="[${c,}${c^}]"
    done
    pattern+="${pattern:+|}$caseless"
  done
  compopt -o filenames 2>/dev/null
  local IFS=$'\n' f filter=()
  [ -n "$pattern" ] && filter=(-X "!*.@($pattern)")
  for f in $(shopt -s extglob; compgen -f "${filter[@]}" -- "$cur"); do
    [ -d "$f" ] || COMPREPLY+=("$f")
  done
  COMPREPLY+=($(compgen -d -- "$cur"))
}

# Adds to COMPREPLY the words among the arguments that begin with the current word.
_veskan_words() {
  local cur=${COMP_WORDS[COMP_CWORD]} IFS=$'\n'
  COMPREPLY+=($(compgen -W "$*" -- "$cur"))
}

_veskan_kit() {
  COMPREPLY=()
  local program=${COMP_WORDS[0]##*/} cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  # --help and --version count only as the first word, as do --list and --html.
  if [ "$COMP_CWORD" -eq 1 ] && [[ $cur == --* ]] && [ "$program" != orgsim ]; then
    case $program in
      TELSOD | KOMDRV.EXE) _veskan_words --help --version --list ;;
      adi-inspect) _veskan_words --help --version --html ;;
      *) _veskan_words --help --version ;;
    esac
    return
  fi
  case $program in
    veskan)
      local subcommand=${COMP_WORDS[1]}
      if [ "$COMP_CWORD" -eq 1 ]; then
        _veskan_words sync status history forget ports preview
      elif [ "$prev" = --port ]; then
        local IFS=$'\n' port
        for port in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
          [ -e "$port" ] && [[ $port == "$cur"* ]] && COMPREPLY+=("$port")
        done
      elif [ "$prev" = --organiser ] || [ "$prev" = --max-addins ]; then
        :
      elif [ "$prev" = -o ]; then
        _veskan_files html
      elif [[ $cur == -* ]]; then
        case $subcommand in
          sync) _veskan_words --organiser --port --all --dry-run --max-addins ;;
          status | history) _veskan_words --organiser ;;
          forget) _veskan_words --organiser --all ;;
          preview) _veskan_words --organiser -o ;;
        esac
      else
        case $subcommand in
          sync | status | preview) COMPREPLY+=($(compgen -d -- "$cur")) ;;
          forget) _veskan_files ;;
        esac
      fi
      ;;
    TELSOD | TELSOP)
      case $cur in
        -d*)
          local IFS=$'\n' port
          COMPREPLY+=(-daux)
          for port in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do
            [ -e "$port" ] && [[ -d$port == "$cur"* ]] && COMPREPLY+=("-d$port")
          done
          ;;
        -s*) _veskan_words -s38400 -s19200 -s9600 -s4800 ;;
        -*) _veskan_words -d -s -t -w -h -v ;;
        *) _veskan_files adi ;;
      esac
      ;;
    TELSO) _veskan_files adi ;;
    DOCPAK)
      if [ "$COMP_CWORD" -eq 1 ] && [[ $cur == /? || $cur == / ]]; then
        _veskan_words /0 /1 /2 /3 /4 /5 /6 /7 /8 /9
      fi
      _veskan_files txt
      ;;
    RAILPAK) _veskan_files tbl ;;
    PICPAK) _veskan_files bmp mon ;;
    FOLMA | FOLMA\&TX | FOLMA_TX) _veskan_files ;;
    HTOX)
      [[ $cur == /* && ${#cur} -le 2 ]] && _veskan_words /C
      _veskan_files htm html
      ;;
    MONOCUT)
      [[ $cur == /* && ${#cur} -le 2 ]] && _veskan_words /O /H /F
      _veskan_files bmp
      ;;
    PICLODE) _veskan_files gif ;;
    PHOLODE) _veskan_files jpg jpeg ;;
    IMGLODE) _veskan_files png tif tiff webp heic heif avif ;;
    DOCTOX)
      [[ $cur == /* && ${#cur} -le 2 ]] && _veskan_words /C /P
      [[ $prev == [/][Pp] ]] && { _veskan_files bmp; return; }
      _veskan_files pdf docx odt epub
      ;;
    ADDDRV) _veskan_files sys ;;
    COMMAND) [ "$COMP_CWORD" -eq 1 ] && _veskan_words /C ;;
    adi-inspect)
      if [ "$prev" = --png ]; then
        _veskan_files png
      elif [ "$prev" = --html ]; then
        COMPREPLY+=($(compgen -d -- "$cur"))
      elif [ "$COMP_CWORD" -eq 3 ] && [ "${COMP_WORDS[1]}" = --html ]; then
        _veskan_files html
      elif [[ $cur == -* ]]; then
        [ "$COMP_CWORD" -gt 1 ] && _veskan_words --png
      else
        _veskan_files adi
      fi
      ;;
    orgsim)
      case $cur in
        --out=* | --record=* | --port=*)
          local option=${cur%%=*}= IFS=$'\n' f
          COMP_WORDS[COMP_CWORD]=${cur#*=}
          if [ "$option" = --out= ]; then
            for f in $(compgen -d -- "${cur#*=}"); do COMPREPLY+=("$option$f"); done
          else
            for f in $(compgen -f -- "${cur#*=}"); do COMPREPLY+=("$option$f"); done
          fi
          ;;
        *)
          _veskan_words --help --version --port= --out= --raw --uploads= --pace \
            --call-delay= --timeout= --record= --garbage= --bad-checksum= \
            --repeat-sequence= --wrong-ack= --drop-ack= --com-call --closing= \
            --silent-farewell --recall= --lose= --noise= --flip= --lose-rate= --noise-rate= \
            --flip-rate= --seed= --silent-from= --hang-up-at= --hang-up-after= --speed= \
            --miss-switch
          # An option that takes a value goes on right after its "=".
          [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
          ;;
      esac
      ;;
  esac
}

complete -F _veskan_kit veskan TELSOD TELSOP TELSO DOCPAK RAILPAK PICPAK FOLMA 'FOLMA&TX' FOLMA_TX \
  COMMAND ADDDRV DELDRV KOMDRV.EXE NKF HTOX MONOCUT PICLODE PHOLODE IMGLODE DOCTOX orgsim adi-inspect
