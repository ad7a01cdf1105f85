#pragma once
// What a screen gives the templates of a kind it prints (its list, the
// record it names, the named lists of that record), asked by the preview of
// a template opened without that screen: the designer and its list of
// templates. Each screen's installer registers, per template kind, the
// request its own print makes over the dossier's latest rows; the tests that
// register one remove it on leaving.
#include "report/preview/Passerelle.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zov::report {

struct TxApercuEcran {
    // Fills the request as the screen's print makes it (the record's id,
    // or its list's SELECT and captions), or declares in the new source what
    // the screen would print; false when the dossier has no such row.
    std::function<bool(TxDemandeEdition& demande, TxSourceEditions& source)> Preparer;
    // What the dossier lacks, as the warning says it: « aucune relance ».
    QString Absence;
    // The root the screen's record is declared under (« Relance »); empty
    // for a list. A source that already holds it, or a current list, was
    // given by the screen itself and is kept.
    QString Racine;
};

class TxApercusEcrans {
public:
    TxApercusEcrans() = delete;

    // Adds or replaces the kind's entry (case ignored).
    static void Inscrire(const QString& typeEdition, TxApercuEcran apercu);
    static void Retirer(const QString& typeEdition);
    // An entry without Preparer when no screen registered the kind.
    static TxApercuEcran De(const QString& typeEdition);
    static bool EstInscrit(const QString& typeEdition);
    // Every kind registered with a Preparer, upper-cased, in order.
    static QStringList Inscrits();
};

} // namespace zov::report
