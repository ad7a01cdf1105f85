#pragma once
// Interface language. Every text shown to the user is written in French and
// goes through Traduire when it is shown; another language is a JSON file of
// the "lang" folder mapping French texts to their translations.
#include "platform/rtl/Phrase.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov {

// The translation of a French text, or the text itself (placeholders kept).
QString Traduire(const QString& texte);
// The translation of a sentence the program wrote whole: its first word is
// its own (TxPhrase::DuProgramme), as a box takes it (core/MessageBoite.h).
TxPhrase TraduirePhrase(const QString& texte);
// The translation of "contexte|texte" when there is one, else Traduire(texte).
QString TraduireContexte(const QString& contexte, const QString& texte);
// Plural when the count is above 1 or below -1; 0, 1 and -1 take the singular.
QString TraduirePluriel(const QString& singulier, const QString& pluriel, int32_t nombre);

// Finds and loads the language files. The dictionary is filled on the main
// thread before any other thread starts; the lookups read it without locking.
class TxLangue {
public:
    TxLangue() = delete;

    // The "lang" folder of the program, with a trailing "/".
    static QString Dossier();
    // Test seam: makes Dossier() give another folder; empty restores the
    // program's own.
    static void DefinirDossier(const QString& dossier);

    // Loads a language by code (trimmed, lower-cased; empty = the system's).
    // French, a missing or broken file leave the interface in French.
    static void Charger(const QString& code);
    // "fr" first, then the code of every language file of the folder.
    static QStringList Disponibles();
    // Display name of a language, in that language.
    static QString NomDe(const QString& code);

    static QString CodeLangue();
    static QString NomLangue();

    // Qt's own catalogue of the interface language (its dialogs, context
    // menus, standard buttons), installed on the application beside ours;
    // replaces the one a previous call installed. False when the system has
    // none for that language (Qt then speaks English). The default QLocale
    // becomes the interface language's, whatever the system's.
    static bool ChargerCatalogueQt();
    // Before the application starts: the dates Qt writes by the system's
    // locale (the file dialog's) are French whatever the system's, unless
    // LC_ALL imposes one.
    static void PreparerLocaleSysteme();
    // Removes the catalogue ChargerCatalogueQt installed.
    static void RetirerCatalogueQt();
};

} // namespace zov
