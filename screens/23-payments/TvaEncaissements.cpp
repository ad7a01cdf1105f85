/*
 * Shows the rows of TVA_ENCAISSEMENTS, a derived table that the view itself has rebuilt before
 * reading it. Construction, the ACTUALISER action and a payment saved from a row each go through
 * Recalculer first, then let the list read. Opening a row goes from its ID_LIGNE to the
 * ID_REGLEMENT behind it and hands that to the payment entry. The rows are therefore as fresh as
 * the last rebuild, whatever has been entered since.
 */
#include "screens/23-payments/TvaEncaissements.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/lists/Source.h"
#include "data/payments/TvaEncaissements.h"
#include "screens/23-payments/Paiements.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/lists/Grille.h"

namespace zov {

TxVueTvaEncaissements::TxVueTvaEncaissements(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("TVA sur les encaissements"));
    // Derived data: rebuilt before the list first reads it.
    Recalculer();
    Construire();
}

void TxVueTvaEncaissements::Recalculer()
{
    // Caught here rather than by the callers: the constructor goes on to Construire and the list
    // still opens when the calculation fails.
    try {
        TxTvaEncaissements::Calculer();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le calcul"), TxObjet::La(Traduire("TVA sur les encaissements"))));
    }
}

QString TxVueTvaEncaissements::SqlListe()
{
    return QStringLiteral("SELECT ID_LIGNE, DATE_REGLEMENT, NUMERO_REGLEMENT, NATURE, CODE_CLIENT, NOM_CLIENT, PIECE, POSE, "
                          "TAUX, BASE_HT, TVA, TTC FROM TVA_ENCAISSEMENTS");
}

void TxVueTvaEncaissements::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("DATE_REGLEMENT"), Traduire("Date"), tcDate, 100, true, true);
    // A rate is grouped on, never added up.
    AjouterColonne(QStringLiteral("TAUX"), Traduire("Taux"), tcDecimal, 70, true, true)->Totalisable = false;
    AjouterColonne(QStringLiteral("NUMERO_REGLEMENT"), Traduire("Règlement"), tcTexte, 110);
    AjouterColonne(QStringLiteral("CODE_CLIENT"), Traduire("Client"), tcTexte, 160);
    AjouterColonne(QStringLiteral("NOM_CLIENT"), Traduire("Nom"), tcTexte, 200);
    AjouterColonne(QStringLiteral("PIECE"), Traduire("Document"), tcTexte, 170);
    AjouterColonne(QStringLiteral("BASE_HT"), Traduire("Base HT"), tcMontant, 110);
    AjouterColonne(QStringLiteral("TVA"), Traduire("TVA"), tcMontant, 100);
    AjouterColonne(QStringLiteral("TTC"), Traduire("TTC"), tcMontant, 110);
    AjouterColonne(QStringLiteral("POSE"), Traduire("Posé sur le document"), tcMontant, 130, false);
    AjouterColonne(QStringLiteral("NATURE"), Traduire("Nature"), tcTexte, 120, false);
}

void TxVueTvaEncaissements::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Set after the base layout so that this order and grouping have the last word. ID_LIGNE
    // settles the order of lines sharing a date.
    Source()->DefinirTri({{QStringLiteral("DATE_REGLEMENT"), stCroissant}, {QStringLiteral("ID_LIGNE"), stCroissant}});
    Source()->DefinirRegroupement({QStringLiteral("TAUX")});
}

QString TxVueTvaEncaissements::NomSingulier() { return Traduire("ligne"); }
QString TxVueTvaEncaissements::NomPluriel() { return Traduire("lignes"); }

void TxVueTvaEncaissements::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("OUVRIR"), Traduire("Ouvrir"), GlypheModifier, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

bool TxVueTvaEncaissements::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("OUVRIR")) {
        OuvrirReglement();
        return true;
    }
    if (cle == QLatin1String("ACTUALISER")) {
        // Rebuilt, then read again by the base.
        Recalculer();
        return false;
    }
    return TxVueFichier::ExecuterAction(cle);
}

void TxVueTvaEncaissements::OuvrirReglement()
{
    // No grid gives -1, and an empty list has no valid row; both end in the message before
    // Source()->Cle(l) is asked for a row that is not there.
    const int l = Grille() ? Grille()->LigneCourante() : -1;
    if (l < 0 || l >= Source()->NbLignes()) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le règlement")}));
        return;
    }
    // The list's key is the line, not the payment, so the payment is looked up. When no line
    // answers, the default 0 comes back and nothing opens.
    const qint64 id = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REGLEMENT FROM TVA_ENCAISSEMENTS WHERE ID_LIGNE = ?"),
                                                {Source()->Cle(l).toLongLong()}, 0);
    if (id == 0)
        return;
    // A false return leaves table and list alone. After a true one the rebuild must come before
    // Rafraichir, or the list would read the old lines again.
    if (SaisirReglement(0, id, {}, QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"))) {
        Recalculer();
        Rafraichir();
    }
}

} // namespace zov
