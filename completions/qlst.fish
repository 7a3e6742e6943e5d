# fish completion for qlst: the switches in their / and - forms, the long
# options, and paths.

# The switch letters with their descriptions, each after the given prefix.
function __qlst_switches -a prefix
    for switch in \
        '?' 'the help screen' \
        h 'the help screen' \
        2 'two columns' \
        3 'three columns' \
        4 'four columns' \
        6 'six columns' \
        a 'toggle choosing the column count from the number of entries' \
        c 'clear the screen first' \
        k 'the configuration program' \
        n 'sort by name' \
        p 'toggle the pause at each screenful' \
        s 'no sort' \
        x 'sort by extension' \
        z 'sort by size' \
        , 'toggle commas in the totals'
        set -a pairs $switch
    end
    for i in (seq 1 2 (count $pairs))
        printf '%s%s\t%s\n' $prefix $pairs[$i] $pairs[(math $i + 1)]
    end
end

# Switches until "--", after which every argument is a path; the switches
# are offered once the word begins with their switch character.
set -l switches_allowed 'not contains -- -- (commandline -opc)'
complete -c qlst -n "$switches_allowed; and string match -q -- '/*' (commandline -ct)" -a '(__qlst_switches /)'
complete -c qlst -n "$switches_allowed; and string match -q -- '-*' (commandline -ct)" -f -a '(__qlst_switches -)'
complete -c qlst -n $switches_allowed -l help -d 'the help screen'
complete -c qlst -n $switches_allowed -l version -d 'the name and version'
complete -c qlst -n $switches_allowed -l color -f -a 'always never auto' -d 'colours: always, never, or on a terminal only'
complete -c qlst -n $switches_allowed -l width -x -d 'the width of the listing in columns, 40 to 1000'
complete -c qlst -n "$switches_allowed; and string match -q -- '-*' (commandline -ct)" -a -- -d 'the end of the switches'
