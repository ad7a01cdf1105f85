/*
 * Builds the five-column table of accounts per VAT code and checks an account typed into it. The
 * column order set here is the one the header's cell reader counts on, and a typed account passes
 * through trimming, capitals, a pattern test and completion before the caller receives it.
 */
#include "screens/20-catalogue/ComptesTva.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ComptesSaisie.h"
#include "ui/forms/ChampsCompte.h"

#include <QRegularExpression>

namespace zov {

QVector<TxColonneTableau> ColonnesComptesTva(int largeurLibelle, int largeurCompte)
{
    // The settings shared by the five columns; the account columns get theirs first and
    // PreparerColonneCompte afterwards, so whatever that call sets prevails.
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.LongueurMax = 20;
        c.Majuscules = true;
        return c;
    };
    TxColonneTableau taux = colonne("TAUX", Traduire("Taux"), 70, ceFige);
    taux.Droite = true;
    TxColonneTableau vente = colonne("VENTE", Traduire("Compte de vente"), largeurCompte, ceTexte);
    TxColonneTableau achat = colonne("ACHAT", Traduire("Compte d'achat"), largeurCompte, ceTexte);
    PreparerColonneCompte(vente);
    PreparerColonneCompte(achat);
    // Positions matter: CelluleCompteTva reads 1 as code, 2 as label, 3 as sales and 4 as
    // purchase, leaving the rate at 0 to the caller.
    return {taux, colonne("CODE", Traduire("Code TVA"), 90, ceFige), colonne("LIBELLE", Traduire("Libellé"), largeurLibelle, ceFige),
            vente, achat};
}

bool LireCompteTva(const QString& texte, QString& compte, QString& message)
{
    const QString v = Rogner(texte).toUpper();
    // The test runs after trimming and capitals, so " 607a " is judged as "607A"; a space or dot
    // inside is refused and compte is left untouched.
    static const QRegularExpression code(QStringLiteral("^[A-Z0-9]{0,20}$"));
    if (!code.match(v).hasMatch()) {
        message = Traduire("Un compte ne porte que des lettres et des chiffres.");
        return false;
    }
    compte = v.isEmpty() ? v : AjusterCompte(v);
    return true;
}

} // namespace zov
