/*
 * Declares the list of extra fields and the form that edits one definition, both as overrides of
 * the shared list and form base classes. The list supplies its query, the key column ID_ZONE and
 * the key of the form, PARAM.ZONES_SUP.FICHE. The form keeps a definition in FZ and can build
 * another from its controls with ZoneSaisie, so the two may differ while the user types. The free
 * functions hold the checks on structure changes and typed names, outside either class.
 */
#pragma once
// The extra fields defined on screen: their list and the form of one
// definition. The structure of a table changes only when no other
// workstation has the dossier open; a deletion asks for the technical name.
#include "core/Zones.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

#include <array>

namespace zov {

// Forward declarations are enough because the controls appear below as pointers; code that calls
// their methods must include their own headers.
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;

// No other connection uses the dossier; otherwise warns and answers false.
bool StructureZonesModifiable();
// The typed-name confirmation before values are lost.
bool ConfirmerZoneParLeNom(const TxZone& zone, const QString& verbe);
// The document kind of a filter box (empty: no box).
QString CodeTypePieceZone(const QString& emplacement, int index);
bool EstEmplacementPieceZone(const QString& emplacement);

// A list built from overrides alone: it adds no state of its own to the base.
class TxVueZones : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueZones(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_ZONE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.ZONES_SUP.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    // Grammatical gender of the two nouns, for French texts that must agree with them ("zone" is
    // feminine).
    bool Feminin() override { return true; }
    bool SupprimerCle(const QString& cle) override;
    // Takes a row of the list, whereas SupprimerCle takes a key: the two arguments are not
    // interchangeable.
    bool ConfirmerSuppression(int ligne) override;
};

// The control pointers start null, and the accessors hand them out as they are, without creating
// anything.
class TxVueFicheZone : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheZone(QWidget* parent = nullptr);
    QString TitreOnglet() override;

    // A reference to the form's own member: it lives no longer than the form and shows later
    // changes to FZ. Copy it to keep a snapshot.
    const TxZone& Zone() const { return FZ; }
    TZov_ListeDeroulante* LsEmplacement() const { return FLsEmplacement; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_ListeDeroulante* LsType() const { return FLsType; }
    TZov_Nombre* NbLongueur() const { return FNbLongueur; }
    TZov_ListeDeroulante* LsMajuscules() const { return FLsMajuscules; }
    TZov_Nombre* NbDecimales() const { return FNbDecimales; }
    TZov_Case* CbMinimum() const { return FCbMinimum; }
    TZov_Case* CbMaximum() const { return FCbMaximum; }
    TZov_Nombre* NbMinimum() const { return FNbMinimum; }
    TZov_Nombre* NbMaximum() const { return FNbMaximum; }
    TZov_Case* CbBlancSiZero() const { return FCbBlancSiZero; }
    TZov_Memo* MeChoix() const { return FMeChoix; }
    TZov_Case* CbObligatoire() const { return FCbObligatoire; }
    TZov_Case* CbEnColonne() const { return FCbEnColonne; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_Etiquette* EtiTypes() const { return FEtiTypes; }
    // Indexes the array directly, with no range check: i must be 0 to 8.
    TZov_Case* CbType(int i) const { return FCbTypes[size_t(i)]; }
    TZov_Bouton* BtApercu() const { return FBtApercu; }
    QWidget* Apercu() const { return FApercu; }
    QWidget* Page() const { return FPage; }
    // The definition as entered.
    TxZone ZoneSaisie() const;
    void MontrerApercu();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    void Adapter();
    void LibererApercu();
    QString TypeChoisi() const;

    QWidget* FPage = nullptr;
    TZov_ListeDeroulante* FLsEmplacement = nullptr;
    TZov_Champ* FChNom = nullptr;
    TZov_Champ* FChLibelle = nullptr;
    TZov_ListeDeroulante* FLsType = nullptr;
    TZov_Nombre* FNbLongueur = nullptr;
    TZov_ListeDeroulante* FLsMajuscules = nullptr;
    TZov_Nombre* FNbDecimales = nullptr;
    TZov_Case* FCbMinimum = nullptr;
    TZov_Case* FCbMaximum = nullptr;
    TZov_Nombre* FNbMinimum = nullptr;
    TZov_Nombre* FNbMaximum = nullptr;
    TZov_Case* FCbBlancSiZero = nullptr;
    TZov_Memo* FMeChoix = nullptr;
    TZov_Case* FCbObligatoire = nullptr;
    TZov_Case* FCbEnColonne = nullptr;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Etiquette* FEtiTypes = nullptr;
    // The braces set the nine pointers to null, which std::array would not do for a member left
    // without an initialiser.
    std::array<TZov_Case*, 9> FCbTypes{};
    TZov_Bouton* FBtApercu = nullptr;
    TZov_Etiquette* FEtiApercu = nullptr;
    QWidget* FApercu = nullptr;
    // Held by value, so the form has its own definition, apart from the one ZoneSaisie returns.
    TxZone FZ;
};

} // namespace zov
