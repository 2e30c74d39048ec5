# Bash completion of global-config-wizard's options, their values and the
# documents it reads.

_global_config_wizard() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --os | --to)
      mapfile -t COMPREPLY < <(compgen -W 'windows macos ios' -- "$cur")
      return
      ;;
    --output)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
  esac

  local word command=''
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    case $word in
      --) command=files ;;
      --check | --convert) [[ $command == files ]] || command=$word ;;
    esac
  done
  if [[ $cur == -* && $command != files ]]; then
    local options='--check --convert --help --version'
    case $command in
      --check) options='--os --json --help' ;;
      --convert) options='--to --output --help' ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  # The documents, and the folders that may hold them.
  mapfile -t COMPREPLY < <(compgen -f -X '!*.tlxc' -- "$cur"; compgen -f -X '!*.plist' -- "$cur")
}
complete -o filenames -o plusdirs -F _global_config_wizard global-config-wizard
