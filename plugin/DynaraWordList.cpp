/*
 * Turns words of form and value into process memory: the form selects a converter, and the byte
 * count it returns moves the destination on to the next word.
 */
#include "DynaraWordList.h"

char* WriteDynaraWord(const DynaraWord& word, const DynaraWordConverters& converters, char* destination) {
    // A form outside the three cases stores nothing, and the destination comes back unmoved.
    long stored = 0;
    switch (word.form) {
        case DynaraWordForm::fraction:
            stored = converters.fraction(word.value, destination);
            break;
        case DynaraWordForm::integer:
            stored = converters.integer(static_cast<long>(word.value), destination);
            break;
        case DynaraWordForm::doubleFraction:
            stored = converters.doubleFraction(word.value, destination, 0);
            break;
    }
    return destination + stored;
}

char* WriteDynaraWords(const DynaraWord* words, std::size_t count, const DynaraWordConverters& converters,
                       char* destination) {
    for (std::size_t i = 0; i < count; ++i) {
        // The returned address is where the next word starts; a count of 0 returns the destination
        // as given.
        destination = WriteDynaraWord(words[i], converters, destination);
    }
    return destination;
}
