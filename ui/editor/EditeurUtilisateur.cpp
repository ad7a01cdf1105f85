// The document's owner and its reassignment by an administrator, and the
// named column layouts of the lines sheet kept in the per-user settings.
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/documents/RetouchesPiece.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"

namespace zov {

namespace {

constexpr const char* SectionFeuilles = "Feuilles";
// The parts that make up one stored layout. Deletion moves and clears exactly these, so a part
// written elsewhere but absent here would stay behind under the wrong layout.
const char* const PartiesDisposition[] = {"NOM", "VISIBLES", "ORDRE", "LARGEURS"};

QString LireReglageFeuille(const QString& cle) { return TxConnexion::LireReglage(QLatin1String(SectionFeuilles), cle); }
void EcrireReglageFeuille(const QString& cle, const QString& valeur)
{
    TxConnexion::EcrireReglage(QLatin1String(SectionFeuilles), cle, valeur);
}

} // namespace

// ----- Owner -------------------------------------------------------------------

void TxVueFicheDevis::ChargerUtilisateurs()
{
    // While this flag is up UtilisateurChange returns at once, so filling the list and selecting
    // the owner is not taken for a reassignment. The local Fin lowers it on every way out,
    // exceptions included.
    FMontreUtilisateur = true;
    struct Fin {
        bool& drapeau;
        ~Fin() { drapeau = false; }
    } fin{FMontreUtilisateur};
    // A document not saved yet has no stored owner, so the session's user stands in.
    const int32_t reference = FPiece.Existant ? FPiece.IdUtilisateur : Session().Utilisateur().Id;
    QVector<TxCodeLibelle> elements;
    try {
        // The owner is fetched even when inactive, so the selection below still finds its entry. A
        // blank name falls back to the code.
        auto q = Connexion().Requete(
            QStringLiteral("SELECT ID_UTILISATEUR, COALESCE(NULLIF(TRIM(NOM), ''), CODE) FROM UTILISATEURS "
                           "WHERE ACTIF OR ID_UTILISATEUR = ? ORDER BY 2"));
        q->LierPositions({reference});
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            const int32_t id = q->Champ(0).Entier();
            elements.push_back({QString::number(id), q->Champ(1).Texte(), id, {}});
        }
    } catch (const std::exception& e) {
        // The owner alone, as the document knows it.
        if (reference > 0)
            elements = {{QString::number(reference), Rogner(FPiece.NomUtilisateur), reference, {}}};
        DireEchecLignes(e);
    }
    LsUtilisateur->Definir(elements);
    LsUtilisateur->ChoisirDonnee(reference > 0 ? reference : 0);
    const bool admin = Session().Utilisateur().EstAdmin;
    MajUtilisateurModifiable();
    LsUtilisateur->SetMessage(!admin ? Traduire("Un administrateur peut le réaffecter")
                                     : FPiece.Existant ? Traduire("Le choisir réaffecte le document aussitôt")
                                                       : Traduire("Se réaffecte une fois le document enregistré"));
}

// Reassigns as soon as another user is picked, after confirmation. Every way out past the first
// two tests goes through ChargerUtilisateurs, which sets the list back on the owner held in
// FPiece, whether the choice was refused, failed or went through.
void TxVueFicheDevis::UtilisateurChange()
{
    if (FMontreUtilisateur || !FPiece.Existant)
        return;
    const int32_t id = LsUtilisateur->DonneeCourante();
    if (id == FPiece.IdUtilisateur)
        return;
    if (id <= 0) {
        ChargerUtilisateurs();
        return;
    }
    if (!Confirmer(Format(Traduire("Réaffecter ce document à %s ? Les listes le montreront à son nom ; si ses droits se "
                                   "limitent à ses propres documents, c'est lui qui pourra le modifier."),
                          {LsUtilisateur->Libelle()}), {}, TxGenreBouton::gbPrimaire)) {
        ChargerUtilisateurs();
        return;
    }
    try {
        TxPiecesVente::ReaffecterUtilisateur(FPiece, id);
    } catch (const std::exception& e) {
        const TxObjet objet = TxObjet::Sans(Format(Traduire("ce document à %s"), {LsUtilisateur->Libelle()}));
        MontrerException(e, {}, EchecDe(Traduire("La réaffectation"), objet));
    }
    ChargerUtilisateurs();
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

// ----- Column layouts ------------------------------------------------------------

int TxVueFicheDevis::NbDispositions() const
{
    // A missing, unreadable or negative count reads as 0: "3" gives 3, while "" and "-2" give 0.
    bool ok = false;
    const int n = Rogner(LireReglageFeuille(CleFeuille(FPiece) + QStringLiteral(".DISPOSITIONS"))).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Layouts are numbered from 1 up to NbDispositions without gaps, under keys of the form
// .DISPO.2.ORDRE after the sheet's own key.
QString TxVueFicheDevis::CleDisposition(int i, const QString& partie) const
{
    return CleFeuille(FPiece) + QStringLiteral(".DISPO.%1.%2").arg(i).arg(partie);
}

void TxVueFicheDevis::ListerDispositions()
{
    // The standard layout heads the list but has no stored entry; it exists only as
    // DispositionStandard on the sheet.
    QStringList noms{Traduire("Standard")};
    const int n = NbDispositions();
    for (int i = 1; i <= n; ++i)
        noms << LireReglageFeuille(CleDisposition(i, QStringLiteral("NOM")));
    FeLignes->SetDispositions(noms);
}

// Case is ignored, and 0 means not found, which is free because numbering starts at 1. The
// standard name also gives 0, since saving under it is refused.
int TxVueFicheDevis::ChercherDisposition(const QString& nom) const
{
    const int n = NbDispositions();
    for (int i = 1; i <= n; ++i)
        if (LireReglageFeuille(CleDisposition(i, QStringLiteral("NOM"))).compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void TxVueFicheDevis::GererDisposition(TxActionDisposition action, const QString& nom)
{
    switch (action) {
    case adChoisir: {
        const int i = ChercherDisposition(nom);
        // The sheet goes back to standard first, so a stored layout is applied from a known state.
        // With i at 0 the standard layout is simply what remains.
        FeLignes->DispositionStandard();
        if (i > 0) {
            FeLignes->MontrerColonnes(LireReglageFeuille(CleDisposition(i, QStringLiteral("VISIBLES"))));
            FeLignes->PoserOrdreColonnes(LireReglageFeuille(CleDisposition(i, QStringLiteral("ORDRE"))));
            FeLignes->PoserLargeursColonnes(LireReglageFeuille(CleDisposition(i, QStringLiteral("LARGEURS"))));
        }
        // The chosen layout also becomes the sheet's current one, and columns that are not allowed
        // are taken out of it on the way.
        EnregistrerColonnes();
        break;
    }
    case adEnregistrer: {
        QString saisi;
        if (!SaisirTexte(Traduire("Disposition des colonnes"), Traduire("Nom de la disposition"), saisi, 40))
            return;
        saisi = Rogner(saisi);
        if (saisi.isEmpty())
            return;
        if (saisi.compare(Traduire("Standard"), Qt::CaseInsensitive) == 0) {
            Alerter(TraduirePhrase("« Standard » est figée : choisissez un autre nom."));
            return;
        }
        // An existing name is overwritten in its own slot and keeps its first spelling. A new one
        // takes the next slot: with 2 layouts stored, the count becomes 3 and the name goes to
        // slot 3.
        int i = ChercherDisposition(saisi);
        if (i == 0) {
            i = NbDispositions() + 1;
            EcrireReglageFeuille(CleFeuille(FPiece) + QStringLiteral(".DISPOSITIONS"), QString::number(i));
            EcrireReglageFeuille(CleDisposition(i, QStringLiteral("NOM")), saisi);
        }
        EcrireReglageFeuille(CleDisposition(i, QStringLiteral("VISIBLES")), FeLignes->ColonnesVisibles());
        EcrireReglageFeuille(CleDisposition(i, QStringLiteral("ORDRE")), FeLignes->OrdreColonnes());
        EcrireReglageFeuille(CleDisposition(i, QStringLiteral("LARGEURS")), FeLignes->LargeursColonnes());
        ListerDispositions();
        break;
    }
    case adSupprimer: {
        const int i = ChercherDisposition(nom);
        if (i == 0)
            return;
        if (!Confirmer(Format(Traduire("Supprimer la disposition « %s » ?"), {nom}), {}, TxGenreBouton::gbDanger))
            return;
        const int n = NbDispositions();
        // Later layouts move down one slot to keep the numbering free of gaps. Deleting 2 of 4
        // copies 3 to 2, then 4 to 3, empties 4 and stores a count of 3. The loop must run upward,
        // or a slot would be overwritten before it was copied.
        for (int k = i; k < n; ++k)
            for (const char* partie : PartiesDisposition)
                EcrireReglageFeuille(CleDisposition(k, QLatin1String(partie)), LireReglageFeuille(CleDisposition(k + 1, QLatin1String(partie))));
        for (const char* partie : PartiesDisposition)
            EcrireReglageFeuille(CleDisposition(n, QLatin1String(partie)), QString());
        EcrireReglageFeuille(CleFeuille(FPiece) + QStringLiteral(".DISPOSITIONS"), QString::number(n - 1));
        ListerDispositions();
        break;
    }
    }
}

// Stores the current columns under the sheet's own keys, apart from the named layouts.
void TxVueFicheDevis::EnregistrerColonnes()
{
    // Forbidden columns are hidden before anything is written, because the visible set is read
    // again from the sheet below. The sheet is left alone when nothing has to go.
    const QString interdites = FeLignes->ColonnesInterdites();
    if (!interdites.isEmpty()) {
        const QString visibles = FeLignes->ColonnesVisibles();
        const QString permises = VisiblesPermises(visibles, interdites);
        if (permises != visibles)
            FeLignes->MontrerColonnes(permises);
    }
    const QString p = CleFeuille(FPiece);
    EcrireReglageFeuille(p + QStringLiteral(".VISIBLES"), FeLignes->ColonnesVisibles());
    EcrireReglageFeuille(p + QStringLiteral(".ORDRE"), FeLignes->OrdreColonnes());
    EcrireReglageFeuille(p + QStringLiteral(".LARGEURS"), FeLignes->LargeursColonnes());
}

} // namespace zov
