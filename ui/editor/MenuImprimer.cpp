/*
 * Turns a stored document into a print request and drops the print menu of the document lists.
 * Opening the menu loads the document, keeps its id, the owner widget and the list callback in the
 * one shared menu object, and rebuilds the entries. An entry chosen later reads those kept values
 * back: printing goes through xImprimerPiece, which loads the document afresh, checks the print
 * right for its kind and calls the SurImprimer hook.
 */
#include "ui/editor/MenuImprimer.h"
#include "ui/editor/CourrielPieces.h"
#include "ui/editor/Transformation.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QCoreApplication>
#include <QDate>
#include <QMenu>

#include <memory>

namespace zov {

namespace {

// Returns a reference to the pointer itself, so that the opening function can fill it on first use
// and the exit routine can empty it.
std::unique_ptr<TxMenuImprimer>& Partage()
{
    static std::unique_ptr<TxMenuImprimer> menu;
    return menu;
}

} // namespace

TxDemandeImpression DemandeImpressionPiece(const TxPieceVente& piece, const QString& libelleType)
{
    TxDemandeImpression d;
    d.TypeEdition = TxPiecesVente::TypeEdition(piece.TypePiece);
    d.LibelleType = libelleType;
    // A draft has no number yet, so its title is the kind followed by "en brouillon" instead of
    // the kind and the number.
    d.Titre = piece.Numero.isEmpty() ? Format(Traduire("%s en brouillon"), {libelleType})
                                     : Format(QStringLiteral("%s %s"), {libelleType, piece.NumeroAffiche()});
    d.Selection = Format(Traduire("%s du %s, %s"),
                         {d.Titre, piece.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy")), piece.NomTiers});
    d.Table = TxPiecesVente::TableDuType(piece.TypePiece);
    // The table name is joined into the text because SQL cannot bind an identifier; the id goes
    // through the placeholder. Criteres repeats the same condition, and Valeurs holds the one
    // value for its "?".
    d.Sql = QStringLiteral("SELECT P.* FROM ") + d.Table + QStringLiteral(" P WHERE P.ID_PIECE = ?");
    d.Criteres = QStringLiteral("P.ID_PIECE = ?");
    d.Valeurs = {QVariant::fromValue<qint64>(piece.Id)};
    d.CodeCourant = piece.NumeroAffiche();
    // The address is optional for printing: a lookup that throws leaves it empty and the request
    // is still built.
    try {
        d.Courriel = TxPiecesVente::CourrielDestinataire(piece);
    } catch (const std::exception&) {
        d.Courriel.clear();
    }
    d.Document = QString::number(piece.Id);
    return d;
}

TxMenuImprimer::TxMenuImprimer() : FMenu(new QMenu) {}

TxMenuImprimer::~TxMenuImprimer()
{
    // A menu outlived by the application is left to the process end.
    if (QCoreApplication::instance())
        delete FMenu;
}

void TxMenuImprimer::Ouvrir(qint64 id, QWidget* proprietaire, int x, int y, const std::function<void()>& imprimerListe)
{
    TxPieceVente piece;
    // Loaded before anything is changed: on failure no menu opens and the previous id, callback
    // and entries stay as they were.
    if (!xChargerPiece(id, piece))
        return;
    FId = id;
    FProprietaire = proprietaire;
    FListe = imprimerListe;
    // The menu is reused, so the old entries go first; the menu owns them, and clearing deletes
    // them along with their connections.
    FMenu->clear();
    if (FListe)
        QObject::connect(FMenu->addAction(Traduire("La liste")), &QAction::triggered, FMenu, [this] {
            // Reads the member copy: the parameter is a reference that may be gone when the entry
            // is clicked.
            if (FListe)
                FListe();
        });
    const QString libelle = QLocale().toLower(TxPiecesVente::LibelleType(piece.TypePiece));
    const QString entree = piece.Numero.isEmpty() ? Format(Traduire("Le document %s (brouillon)"), {libelle})
                                                  : Format(Traduire("Le document %s %s"), {libelle, piece.NumeroAffiche()});
    // The id is read at click time from the member. The owner is held by a QPointer, which yields
    // null if that widget was destroyed meanwhile.
    QObject::connect(FMenu->addAction(entree), &QAction::triggered, FMenu,
                     [this] { xImprimerPiece(FId, FProprietaire.data()); });
    // a numbered document, once the shell gave the mail callback
    if (!piece.Numero.isEmpty() && report::SurRappelCourriel)
        QObject::connect(FMenu->addAction(Format(Traduire("Le document %s %s par e-mail…"), {libelle, piece.NumeroAffiche()})),
                         &QAction::triggered, FMenu, [this] { xEnvoyerPieceParCourriel(FId, FProprietaire.data()); });
    OuvrirMenu(FMenu, x, y);
}

void xOuvrirMenuImprimer(qint64 id, QWidget* proprietaire, int x, int y, const std::function<void()>& imprimerListe)
{
    if (!Partage()) {
        Partage() = std::make_unique<TxMenuImprimer>();
        // Freed with the application: a static menu outliving it crashes at exit.
        qAddPostRoutine([] { Partage().reset(); });
    }
    Partage()->Ouvrir(id, proprietaire, x, y, imprimerListe);
}

TxMenuImprimer* MenuImprimerPartage() { return Partage().get(); }

bool xImprimerPiece(qint64 id, QWidget* proprietaire)
{
    TxPieceVente piece;
    // The document comes before the right check, since the rights key depends on its kind.
    if (!SurImprimer || !xChargerPiece(id, piece))
        return false;
    if (!ExigerDroit(TxPiecesVente::CleDroits(piece.TypePiece), dImprimer))
        return false;
    TxDemandeImpression d = DemandeImpressionPiece(piece, TxPiecesVente::LibelleType(piece.TypePiece));
    d.Proprietaire = proprietaire;
    SurImprimer(d);
    return true;
}

} // namespace zov
