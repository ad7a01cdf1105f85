/*
 * Fills a modal form from one contact, shows it until it is cancelled or holds a name, and only
 * then copies the fields back. The constructor seeds the controls, Executer runs the window and
 * calls Ecrire at the end, and the destructor deletes the window. xSaisirContact passes the same
 * contact as source and as target, so a cancel leaves it exactly as it came.
 */
#include "ui/forms/Contact.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

namespace zov {

namespace {

TZov_Champ* Champ(QWidget* f, const char* nom, int x, int y, int w, int h, const QString& titre, int longueur,
                  const QString& valeur)
{
    auto* c = xPlacer(new TZov_Champ, f, x, y, w, h);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetTexte(valeur);
    return c;
}

} // namespace

TxPiloteContact::TxPiloteContact(const TxContactTiers& c, const QString& titre)
{
    // The buttons sit at y 378, 16 below the note, which ends at 278 + 84 = 362; the window then
    // adds the themed button height and 16 more. Moving a row means changing these figures
    // together.
    FForm = CreerFenetreDialogue(titre, 620, 378 + Mesures().HauteurBouton + 16);
    QWidget* f = FForm;
    FLsCivilite = xPlacer(new TZov_ListeDeroulante, f, 20, 14, 150, 55);
    FLsCivilite->setObjectName(QStringLiteral("Civilite"));
    FLsCivilite->SetTitre(Traduire("Civilité"));
    // The choices go in before ChoisirCode, so that the contact's code has entries to match.
    FLsCivilite->Definir(TxReferences::Civilites());
    FLsCivilite->ChoisirCode(c.Civilite);
    FChNom = Champ(f, "Nom", 190, 14, 410, 72, Traduire("Nom"), 120, c.Nom);
    FChNom->SetObligatoire(true);
    FChFonction = Champ(f, "Fonction", 20, 92, 305, 55, Traduire("Fonction"), 120, c.Fonction);
    FLsDestination = xPlacer(new TZov_ListeDeroulante, f, 340, 92, 115, 55);
    FLsDestination->setObjectName(QStringLiteral("Destination"));
    FLsDestination->SetTitre(Traduire("Destination"));
    FLsDestination->SetAvecCode(false);
    FLsDestination->SetAvecVide(true);
    FLsDestination->Definir(TxTiers::Destinations());
    FLsDestination->ChoisirCode(c.Destination);
    FCbActif = xPlacer(new TZov_Case, f, 470, 116, 130, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Contact actif"));
    FCbActif->SetCoche(c.Actif);
    FChTelephone = Champ(f, "Telephone", 20, 154, 180, 55, Traduire("Téléphone"), 25, c.Telephone);
    FChPortable = Champ(f, "Portable", 220, 154, 180, 55, Traduire("Portable"), 25, c.Portable);
    FChTelecopie = Champ(f, "Telecopie", 420, 154, 180, 55, Traduire("Télécopie"), 25, c.Telecopie);
    FChEmail = Champ(f, "Email", 20, 216, 380, 55, Traduire("Courriel"), 120, c.Email);
    FChSite = Champ(f, "Site", 420, 216, 180, 55, Traduire("Site internet"), 120, c.SiteInternet);
    FMmNote = xPlacer(new TZov_Memo, f, 20, 278, 580, 84);
    FMmNote->setObjectName(QStringLiteral("Note"));
    FMmNote->SetTitre(Traduire("Note"));
    FMmNote->SetOrthographe(true);
    FMmNote->SetTexte(c.Note);
    AjouterBouton(f, Traduire("Annuler"), 370, 378, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 490, 378, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    FForm->SetTag(mrOk);
    FForm->OnMontre = [this] { FChNom->Focaliser(); };
}

TxPiloteContact::~TxPiloteContact() { delete FForm; }

// Overwrites the edited members only; any other member of c keeps its value. Single lines are
// trimmed, so a name typed with spaces around it is stored without them, while the note goes in
// just as typed.
void TxPiloteContact::Ecrire(TxContactTiers& c) const
{
    c.Civilite = FLsCivilite->Valeur();
    c.Destination = FLsDestination->Valeur();
    c.Nom = Rogner(FChNom->Texte());
    c.Fonction = Rogner(FChFonction->Texte());
    c.Telephone = Rogner(FChTelephone->Texte());
    c.Portable = Rogner(FChPortable->Texte());
    c.Telecopie = Rogner(FChTelecopie->Texte());
    c.Email = Rogner(FChEmail->Texte());
    c.SiteInternet = Rogner(FChSite->Texte());
    c.Note = FMmNote->Texte();
    c.Actif = FCbActif->Coche();
}

bool TxPiloteContact::Executer(TxContactTiers& contact)
{
    DemanderAvantAbandon(FForm);
    for (;;) {
        // A refused pass shows the same window again, so what was typed is still in its fields.
        // Anything but mrOk leaves before Ecrire.
        if (MontrerModal(FForm) != mrOk)
            return false;
        // The test is on the trimmed text, the form in which Ecrire stores it: a name made of
        // spaces alone is refused.
        if (!Rogner(FChNom->Texte()).isEmpty())
            break;
        FChNom->Refuser(Traduire("Le nom est obligatoire"));
        FChNom->Focaliser();
    }
    Ecrire(contact);
    return true;
}

bool xSaisirContact(TxContactTiers& contact, const QString& titre)
{
    TxPiloteContact pilote(contact, titre);
    return pilote.Executer(contact);
}

} // namespace zov
