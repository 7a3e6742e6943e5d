# bash completion for qlst: the switches in their / and - forms, the long
# options, and paths. Installed as "qlst" in bash-completion's completions
# folder, which loads it the first time qlst is completed.

_qlst() {
    local cur prev words cword split
    _init_completion -s -n : || return

    # After "--" every argument is a path.
    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir
            return
        fi
    done

    if [[ $prev == --color ]] && $split; then
        COMPREPLY=($(compgen -W 'always never auto' -- "$cur"))
        return
    fi
    # --width=N: a number, nothing to offer.
    [[ $prev == --width ]] && $split && return

    local letters=('?' h 2 3 4 6 a c k n p s x z ,) candidates=() word
    case $cur in
        --*) candidates=(--help --version --color --color=always --color=never --color=auto --width= --) ;;
        -*) candidates=("${letters[@]/#/-}" --help --version --color --width= --) ;;
        /*) candidates=("${letters[@]/#//}") ;;
    esac
    for word in "${candidates[@]}"; do
        [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
    # Quoted as file names are, so that "/?" reaches qlst unexpanded (the
    # 2>/dev/null for a call outside a completion, as in the tests).
    ((${#COMPREPLY[@]})) && compopt -o filenames 2>/dev/null
    # The number follows "--width=" at once.
    [[ ${#COMPREPLY[@]} -eq 1 && $COMPREPLY == *= ]] && compopt -o nospace 2>/dev/null
    [[ $cur == -* ]] || _filedir
} &&
    complete -F _qlst qlst
