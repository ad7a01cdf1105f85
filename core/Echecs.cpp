#include "core/Echecs.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <new>
#include <typeinfo>

namespace zov {

namespace {

// The raw text behind a shown sentence: the kind and the text.
QString TexteBrut(const std::exception& e)
{
    QString genre = QString::fromLatin1(typeid(e).name());
    if (dynamic_cast<const fb::EBase*>(&e))
        genre = QStringLiteral("EBase");
    else if (dynamic_cast<const fb::EPilote*>(&e))
        genre = QStringLiteral("EPilote");
    return genre + QStringLiteral(" : ") + MessageDe(e);
}

TxEchec Echec(TxGenreEchec genre, const TxPhrase& phrase, const QString& brut) { return {genre, phrase, brut}; }
// A sentence the program wrote whole.
TxEchec Echec(TxGenreEchec genre, const QString& phrase, const QString& brut)
{
    return {genre, TxPhrase::DuProgramme(phrase), brut};
}

// The sentence as it reads after a colon, its case decided by who wrote its
// first word (PhraseAvecRaison, the one caller).
QString SuiteApresDeuxPoints(const TxPhrase& phrase)
{
    const QString& t = phrase.Texte();
    if (phrase.TeteValeur() || t.isEmpty() || !t[0].isUpper())
        return t;
    // The first word: a word of ordinary French has only lower-case letters
    // after its first, and no digit (« A2 », « P1 », « ECROU », « TVA » stay).
    qsizetype fin = 1;
    for (; fin < t.size(); ++fin) {
        const QChar c = t[fin];
        if (c.isSpace() || (c.isPunct() && c != u'\'' && c != u'\u2019' && c != u'-'))
            break;
        if (c.isUpper() || c.isDigit())
            return t;
    }
    static const char* const noms[] = {"Zov ", "Firebird", "Windows", "Linux"};
    for (const char* n : noms)
        if (t.startsWith(QLatin1String(n)))
            return t;
    QString suite = t;
    suite[0] = suite[0].toLower();
    return suite;
}

} // namespace

QString TexteServeurAbsent()
{
    return Traduire(QStringLiteral("Le serveur Firebird ne répond pas ; ce qui est à l'écran est gardé, réessayez quand "
                                   "il sera revenu."));
}

QString TexteLectureSansServeur() { return Traduire(QStringLiteral("Le serveur ne répond pas")); }

QString TexteListeSansServeur()
{
    return Traduire(QStringLiteral("Le serveur ne répond pas : la liste se relira d'elle-même à son retour."));
}

TxEchec ClasserEchec(const std::exception& e)
{
    try {
        if (dynamic_cast<const EAbandon*>(&e))
            return Echec(TxGenreEchec::geAbandon, QString(), QString());
        // Raised over another failure: its kind and raw text are the cause's,
        // its sentence its own (the context, then the cause's sentence).
        if (const std::exception* cause = CauseDe(e)) {
            const TxEchec c = ClasserEchec(*cause);
            if (c.Genre == TxGenreEchec::geAbandon)
                return c;
            return Echec(c.Genre, static_cast<const Exception&>(e).PhraseMessage(), c.Brut);
        }
        if (const auto* v = dynamic_cast<const EValidationIncertaine*>(&e))
            return Echec(TxGenreEchec::geServeurAbsent, TexteValidationIncertaine(!v->Attente.EstVide()), TexteBrut(e));
        if (EstServeurPerdu(e))
            return Echec(TxGenreEchec::geServeurAbsent, TexteServeurAbsent(), TexteBrut(e));
        const bool base = dynamic_cast<const fb::EBase*>(&e) != nullptr;
        const bool pilote = dynamic_cast<const fb::EPilote*>(&e) != nullptr;
        if (base || pilote) {
            // The engine's own English never reaches a person: its codes
            // are said in the program's own sentences.
            const TxPhrase t = TxPhrase::DuProgramme(TxConnexion::TraduireErreur(e));
            if (!t.Texte().isEmpty())
                return Echec(TxGenreEchec::geExplique, t, TexteBrut(e));
            if (base)
                return Echec(TxGenreEchec::geDefaut,
                             Traduire(QStringLiteral("La base de données a refusé l'opération. Le détail technique est "
                                                     "noté dans le journal des erreurs de ce poste.")),
                             TexteBrut(e));
            // The layer's own messages are French, but say a fault.
            const auto& p = static_cast<const fb::EPilote&>(e);
            return Echec(TxGenreEchec::geDefaut, p.Message(), TexteBrut(e));
        }
        if (const auto* z = dynamic_cast<const Exception*>(&e)) {
            // The program's own exceptions carry their French sentence.
            if (!z->Message().trimmed().isEmpty())
                return Echec(TxGenreEchec::geExplique, z->PhraseMessage(), QString());
            return Echec(TxGenreEchec::geDefaut, Traduire(QStringLiteral("L'opération a échoué sans autre précision.")),
                         TexteBrut(e));
        }
        // A library's or the standard library's exception: its text is
        // English and technical.
        if (dynamic_cast<const std::bad_alloc*>(&e))
            return Echec(TxGenreEchec::geDefaut,
                         Traduire(QStringLiteral("La mémoire de ce poste ne suffit pas pour cette opération : fermez "
                                                 "des fenêtres ou d'autres programmes, puis réessayez.")),
                         TexteBrut(e));
        return Echec(TxGenreEchec::geDefaut,
                     Traduire(QStringLiteral("Une erreur inattendue a arrêté l'opération. Le détail technique est noté "
                                             "dans le journal des erreurs de ce poste.")),
                     TexteBrut(e));
    } catch (...) {
        return Echec(TxGenreEchec::geDefaut, QStringLiteral("Une erreur inattendue a arrêté l'opération."), QString());
    }
}

TxPhrase EchecDe(const QString& operation, const TxObjet& objet)
{
    // Its head is the program's own words (« La suppression »).
    return TxPhrase::DuProgramme(Format(Traduire("%s %s n'a pas abouti"), {operation, objet.ApresDe()}));
}

TxPhrase PhraseAvecRaison(const TxPhrase& tete, const TxPhrase& raison, const QString& suite)
{
    return {tete.Texte() + QStringLiteral(" : ") + SuiteApresDeuxPoints(raison) + suite, tete.TeteValeur()};
}

TxPhrase PhraseAvecRaison(const QString& tete, const TxPhrase& raison, const QString& suite)
{
    return PhraseAvecRaison(TxPhrase::DuProgramme(tete), raison, suite);
}

TxPhrase PhraseAvecCause(const TxPhrase& contexte, const std::exception& cause)
{
    const TxEchec c = ClasserEchec(cause);
    if (c.Phrase.Texte().isEmpty())
        return contexte;
    return PhraseAvecRaison(contexte, c.Phrase);
}

} // namespace zov
