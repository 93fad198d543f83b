/* blink: the LED on port B steps on every pass */
#include "led.h"
const unsigned char version[4] = {1, 0, 2, 5};
void main(void)
{
	led_init();
	while (1) {
		led_step();
		delay(10);
	}
}
