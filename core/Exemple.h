#pragma once
// Sample dossiers: a dossier whose company row carries the sample flag
// refuses, in each data unit that creates records, the 31st record of a
// kind.
#include <QString>
#include <QVariantList>

namespace zov {

class TxExemple {
public:
    TxExemple() = delete;

    static constexpr int Plafond = 30;

    // The open dossier is a sample (a SOCIETES row has EXEMPLE true; NULL
    // reads false). Kept until the process-wide connection's generation
    // changes; false, cache untouched, when the connection is closed.
    static bool EstExemple();

    // In a sample dossier, raises EZov "Dossier d'exemple : 30 <libellé> au
    // plus. ..." when the rows of the table that meet the condition are 30
    // or more; does nothing elsewhere. The table must be a plain name (it is
    // checked); the condition is SQL written by the program, never typed
    // text: values go in as "?" parameters.
    static void ExigerPlafond(const QString& table, const QString& condition, const QString& libelle,
                              const QVariantList& parametres = {});

    // In a sample dossier, raises EZov with the message as it is given (the
    // caller has translated it); does nothing elsewhere.
    static void InterdireSiExemple(const QString& message);
};

} // namespace zov
