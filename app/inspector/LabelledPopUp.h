#pragma once

class QComboBox;

// Makes a pop-up's accessibility name its label rather than its current item. Qt's own combo-box interface on
// Linux reports the current item as the name, so a screen reader would announce "Monochrome" where the reviewer
// needs "Local effect"; the current item stays the pop-up's value. Call before the pop-up gets its items.
void announceByLabel(QComboBox *popUp);
