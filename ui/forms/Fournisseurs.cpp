/*
 * Puts suppliers on two screens: a list read from V_FOURNISSEURS, keyed by ID_TIERS, and a record
 * form built on the shared third-party form. Charger turns a key into FTiers and FExt, the two
 * structures the rest of the form works on. Ecrire stores them together with the company data,
 * then reads them back so that the form shows what the database holds. InstallerEcransFournisseurs
 * ties both classes to the names under which the view registry knows them.
 */
#include "ui/forms/Fournisseurs.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Choix.h"

namespace zov {

// ----- List ------------------------------------------------------------------

TxVueFournisseurs::TxVueFournisseurs(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Fournisseurs"));
    Construire();
}

QString TxVueFournisseurs::SqlListe()
{
    // ID_TIERS is selected because ChampCle names it as the row key; it gets no column. There is
    // no ORDER BY, as the standard sort is set in DispositionStandard.
    return QStringLiteral("SELECT V.ID_TIERS, V.CODE, V.NOM, V.CODE_POSTAL, V.VILLE, V.PAYS, V.TELEPHONE, V.EMAIL, V.ACTIF "
                          "FROM V_FOURNISSEURS V");
}

QString TxVueFournisseurs::NomSingulier() { return Traduire("fournisseur"); }
QString TxVueFournisseurs::NomPluriel() { return Traduire("fournisseurs"); }

void TxVueFournisseurs::DefinirColonnes()
{
    // Emptied first so that a second call does not add each column twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 280, true, true);
    AjouterColonne(QStringLiteral("CODE_POSTAL"), Traduire("Code postal"), tcTexte, 90, true, true);
    AjouterColonne(QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 200, true, true);
    AjouterColonne(QStringLiteral("PAYS"), Traduire("Pays"), tcTexte, 60);
    AjouterColonne(QStringLiteral("TELEPHONE"), Traduire("Téléphone"), tcTexte, 130, true);
    AjouterColonne(QStringLiteral("EMAIL"), Traduire("Courriel"), tcTexte, 220, true);
}

void TxVueFournisseurs::DispositionStandard()
{
    // The base layout comes first, so that the sort by name set next is the one that stays.
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("NOM"), stCroissant}});
}

bool TxVueFournisseurs::SupprimerCle(const QString& cle)
{
    bool ok = false;
    const int id = cle.toInt(&ok);
    TxFournisseurs::Supprimer(ok ? id : 0);
    return true;
}

// ----- Form ------------------------------------------------------------------

TxVueFicheFournisseur::TxVueFicheFournisseur(QWidget* parent) : TxVueFicheTiers(parent)
{
    SetTitre(Traduire("Fiche fournisseur"));
    ConstruirePages();
    DefinirTailleNaturelle(900, 770);
    SurveillerControles(this);
    RemplirListes();
}

QString TxVueFicheFournisseur::LibelleCode() { return Traduire("Code fournisseur"); }

bool TxVueFicheFournisseur::CodePris(const QString& code, int32_t id) { return TxFournisseurs::CodePris(code, id); }

void TxVueFicheFournisseur::Charger(const QString& cle)
{
    RemplirListes();
    int32_t copie = 0;
    // A key has three forms: "COPIER:42" copies supplier 42 (mid(7) skips the prefix), "42" reads
    // it, and anything else, such as an empty key or "0", starts a new record.
    if (cle.startsWith(QLatin1String("COPIER:"))) {
        copie = cle.mid(7).toInt();
        TxFournisseurs::Copier(copie, FTiers, FExt);
    } else {
        bool ok = false;
        const int id = cle.toInt(&ok);
        if (ok && id > 0)
            TxFournisseurs::Lire(id, FTiers, FExt);
        else
            TxFournisseurs::Nouveau(FTiers, FExt);
    }
    TiersCharge();
    // Comes after TiersCharge, once FTiers holds the copy. A prefix with no number behind it gives
    // 0 and skips this step.
    if (copie > 0)
        ReprendreEntrepriseCopiee(copie);
    AfficherIdentite();
    // EUR is a default for display here: this line leaves an empty FTiers.Devise empty, and
    // ChoisirDevise writes a currency once the user picks one.
    PoserDevise(xLibelleDevise(FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise));
    StatutChange();
}

bool TxVueFicheFournisseur::Valider()
{
    LireIdentite();
    return ValiderTiers();
}

QString TxVueFicheFournisseur::Ecrire()
{
    LireIdentite();
    // The supplier and its company data in one transaction, on copies: a
    // failure leaves neither, and the form keeps what it had (no id taken).
    TxFicheTiers tiers = FTiers;
    int32_t id = 0;
    try {
        Connexion().DansTransaction([&] {
            id = TxFournisseurs::Enregistrer(tiers, FExt);
            if (id > 0)
                EnregistrerEntreprise(id);
        });
    } catch (const std::exception& e) {
        throw EZov(TxConnexion::TraduireErreurOuMessage(e));
    }
    if (id <= 0)
        return {};
    // Read back after the transaction, so that the form takes on the stored id and values. With no
    // id the method has already returned and FTiers is untouched.
    TxFournisseurs::Lire(id, FTiers, FExt);
    TiersCharge();
    AfficherIdentite();
    PoserDevise(xLibelleDevise(FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise));
    StatutChange();
    return QString::number(id);
}

bool TxVueFicheFournisseur::SupprimerFiche()
{
    try {
        TxFournisseurs::Supprimer(FTiers.Id);
    } catch (const std::exception& e) {
        Alerter(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    return true;
}

QString TxVueFicheFournisseur::TitreFiche()
{
    // A negative index means no main billing address; the title then falls back like a blank name
    // does.
    const int f = FTiers.IndexFacturationPrincipale();
    const QString nom = f >= 0 ? Rogner(FTiers.Adresses[f].Nom) : QString();
    if (!nom.isEmpty())
        return nom;
    return FTiers.EstNouvelle() ? Traduire("Nouveau fournisseur") : FTiers.Code;
}

QString TxVueFicheFournisseur::SousTitreFiche() { return FTiers.Code; }

void TxVueFicheFournisseur::ChoisirDevise()
{
    if (Consultation())
        return;
    // The choice works on a local copy: cancelling leaves the record and its modified mark as they
    // were.
    QString devise = FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise;
    if (!xChoisirDeviseFiche(devise))
        return;
    FTiers.Devise = devise;
    PoserDevise(xLibelleDevise(devise));
    MarquerModifiee();
}

void InstallerEcransFournisseurs()
{
    TxRegistreVues::Enregistrer<TxVueFournisseurs>(QStringLiteral("TIERS.FOURNISSEURS"));
    TxRegistreVues::Enregistrer<TxVueFicheFournisseur>(QStringLiteral("TIERS.FOURNISSEURS.FICHE"));
}

} // namespace zov
