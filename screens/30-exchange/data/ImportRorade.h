#pragma once
// What the import knows of a motor workshop: the garage nature and workshop
// of an article, its 22 technical fields (tyres, fluids, parts, flat rates),
// the labour catalogue, and the date and number readers the garage fields
// and the vehicle import share.
#include "screens/30-exchange/data/Import.h"

#include "platform/rtl/DateHeure.h"

namespace zov {

struct TxArticle;

namespace TxImportRivura {

TxChampImport ChampNature();
TxChampImport ChampAtelier();
TxChampsImport ChampsTechniques();
QStringList ClesTechniques();
TxChampsImport ChampsMainOeuvre();

// The nature a cell names, '' for a blank cell; EZov for another word.
QString NatureDepuisTexte(const QString& texte);
// The type of a new article: never SERIALISE nor COMPOSE.
QString TypeDeNature(const QString& nature, bool gereEnStock);
// Hourly flag and unit H for labour, unit L for fluids, when the unit exists.
void PreparerArticleNeuf(TxArticle& article, const QString& nature);
// The garage record of an imported article; true when a workshop was created.
bool ImporterRivura(int32_t idArticle, const QString& nature, const QString& peinture, const QString& atelier);
// The 22 values in ClesTechniques order.
void ImporterTechnique(int32_t idArticle, const QStringList& valeurs);

// ISO, then dd/mm/yyyy ("." and "-" read as "/"), then a spreadsheet day
// number of 1950 to 2100.
bool LireDate(const QString& texte, DateHeure& date);
// A whole number 0 to 2147483647, halves to even; EZov otherwise.
int32_t EntierPositif(const QString& texte, const QString& libelle);
double NombreOuDefaut(const QString& texte, double defaut);

} // namespace TxImportRivura

} // namespace zov
