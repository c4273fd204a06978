/*
 * Prints a heading and ten fixed conversions through the virtual PC's console, with both numbers
 * of each line passed as constants.
 */
#include "programs/common/conversions_page.h"

#include "pc/pc.h"

void conversions_page() {
    pc::printf("   Below are a few Unit Conversions\n\n\n\n\n");
    // Each result is the value times its factor, worked out beforehand.
    pc::printf("%8.6f inches    = %f cm\n", 4.0, 10.16);
    // The spaces after each unit line up the equals signs: 4.000000 takes 8 characters and
    // 10.000000 takes 9, so two-digit values get one space less.
    pc::printf("%8.6f cm       = %f inches\n", 10.0, 3.937008);
    pc::printf("%8.6f degrees  = %f radians\n", 90.0, 1.57079637);
    pc::printf("%8.6f radians   = %f degrees\n", 1.0, 57.29577951);
    pc::printf("%8.6f ounces    = %f grams\n", 4.0, 113.398092);
    pc::printf("%8.6f grams    = %f ounces\n", 50.0, 1.7637);
    pc::printf("%8.6f gallons  = %f liters\n", 10.0, 37.8541);
    pc::printf("%8.6f liters   = %f gallons\n", 50.0, 13.21361);
    pc::printf("%8.6f pounds    = %f kilograms\n", 4.0, 1.81436948);
    pc::printf("%8.6f kilogram = %f pounds\n", 50.0, 110.231131);
}
