// The sort methods in one table: the number that sort_method and the
// settings file hold, the key and how equal keys go, the name the menu
// shows, and the switch letter that chooses it with its description.
#pragma once

// The numbers of the sort methods; every other value keeps the order
// found, as sort_none does.
enum : int {
    sort_none = 0,
    sort_by_name = 1,
    sort_by_extension = 2,
    sort_by_size = 3,
};

// What a method compares: nothing (the order found), the name and then the
// extension, the extension and then the name, or the size.
enum class OrderKey : char { found, name_extension, extension_name, size };

// Where entries of equal keys go among themselves.
enum class EqualKeys : char { last_found_first, first_found_first };

struct SortMethod {
    int number;
    OrderKey key;
    EqualKeys ties;
    char switch_letter;              // upper case; the lower case chooses it too
    const char* menu_name;           // nine characters
    const char* switch_description;  // what the shells' completions show for the switch
};

// In the order the menu steps through them; the numbers run from 0 up.
inline constexpr SortMethod sort_methods[] = {
    {sort_none, OrderKey::found, EqualKeys::first_found_first, 'S', "No sort  ", "no sort"},
    {sort_by_name, OrderKey::name_extension, EqualKeys::last_found_first, 'N', "Name     ", "sort by name"},
    {sort_by_extension, OrderKey::extension_name, EqualKeys::last_found_first, 'X', "Extension", "sort by extension"},
    {sort_by_size, OrderKey::size, EqualKeys::first_found_first, 'Z', "Size     ", "sort by size"},
};

static_assert(
    [] {
        int number = 0;
        for (const SortMethod& method : sort_methods) {
            if (method.number != number++) return false;
        }
        return true;
    }(),
    "the menu steps to the next number");

// The method of a sort_method value; null for a value that names none.
constexpr const SortMethod* find_sort_method(int number) {
    for (const SortMethod& method : sort_methods) {
        if (method.number == number) return &method;
    }
    return nullptr;
}
