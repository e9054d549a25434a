/*
 * Builds file lists as bytes of a chosen code page, for use as test input. GeneratedList writes a
 * three-line header, then numbered entries that cycle through the descriptions of the chosen
 * language, passing text through InPage. Everything derives from the arguments, with no clock or
 * random source.
 */
#include "support/CodePageLists.h"

#include <cstdio>

namespace nivra::cptest {
namespace {

// The table sizes, 8, 5 and 4, are repeated as the moduli in GeneratedList; change them together.
const char* const kRussian[] = {
    "Игра для всей семьи, новая версия",        "Архиватор с поддержкой длинных имён файлов",
    "Программа для просмотра картинок",         "ОБНОВЛЕНИЕ антивирусных баз за неделю",
    "Русский перевод документации к редактору", "Сборник утилит для работы с модемом",
    "Электронная таблица, очень быстрая",       "Шрифты для принтера и экрана",
};
const char* const kSwedish[] = {
    "Vår målsättning är att ha de bästa filerna",
    "Ett spel för hela familjen, nästan gratis",
    "Ändra färgerna på skärmen med ett enkelt program",
    "Packare som är snabbare än de flesta",
    "Översättning av manualen till svenska",
};
const char* const kPortuguese[] = {
    "Programação em português, versão três",
    "Coleção de jogos para são joão",
    "Atualização das informações do sistema",
    "Edição de imagens sem complicações",
};

}  // namespace

std::string InPage(TCodePage page, std::string_view utf8) {
    std::string out;
    Utf8ToPage(page, utf8, out);
    return out;
}

std::string GeneratedList(TCodePage page, ListText text, int lines, bool boxes) {
    std::string out;
    // Code page 1251 has no box drawing characters, so its header falls back to ASCII.
    const bool box = boxes && page != TCodePage::Cp1251;
    const std::string title = text == ListText::Russian ? "Файловая эхо-область" : "Area 1 - Files";
    out += InPage(page, box ? "╔══════════════════════════╗\r\n" : "============================\r\n");
    out += InPage(page, (box ? "║ " : "| ") + title + (box ? " ║\r\n" : " |\r\n"));
    out += InPage(page, box ? "╚══════════════════════════╝\r\n" : "============================\r\n");
    for (int i = 0; i < lines; ++i) {
        const char* desc = text == ListText::Russian   ? kRussian[i % 8]
                           : text == ListText::Swedish ? kSwedish[i % 5]
                                                       : kPortuguese[i % 4];
        char head[64];
        // For i = 1 this gives FILE0001.ZIP, size 1037 and day 02; days run from 1 to 28, then
        // start again. The result is plain ASCII, so it is appended unconverted.
        std::snprintf(head, sizeof head, "FILE%04d.ZIP  %6d 01-%02d-93 ", i, 1000 + i * 37, 1 + i % 28);
        out += head;
        out += InPage(page, desc);
        out += "\r\n";
    }
    return out;
}

}  // namespace nivra::cptest
